#pragma once
// The progress window of the registers' long runs, for the length of a scope. Inside a run that
// shows one already (a rebuild of every period) it only changes the comment: one window for the
// whole run instead of one per period. Steps repaint at most every 100 ms.

#include <QElapsedTimer>
#include <QString>

class TPostepRejestrow {
public:
    explicit TPostepRejestrow(const QString& komentarz, int kroki = 0);
    ~TPostepRejestrow();
    TPostepRejestrow(const TPostepRejestrow&) = delete;
    TPostepRejestrow& operator=(const TPostepRejestrow&) = delete;

    void Krok();

private:
    bool m_wlasne = false;
    bool m_paski = false;
    int m_zaleglych = 0;
    QElapsedTimer m_zegar;
};
