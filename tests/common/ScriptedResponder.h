#pragma once
// Answers the program's message boxes in tests: records every box asked and answers from a queue
// of scripted codes. Installed for its lifetime; the previous responder comes back on destruction.

#include "core/ui/PokazKomunikat.h"

#include <QList>
#include <QStringList>

class ScriptedResponder : public ResponderKomunikatow {
public:
    // The default answer when the queue is empty: the box's default button.
    static constexpr int DefaultButton = -1;

    explicit ScriptedResponder(QList<int> answers = {}, int defaultAnswer = DefaultButton);
    ~ScriptedResponder() override;
    ScriptedResponder(const ScriptedResponder&) = delete;
    ScriptedResponder& operator=(const ScriptedResponder&) = delete;

    void queue(int answer) { m_answers.append(answer); }
    void setDefaultAnswer(int answer) { m_defaultAnswer = answer; }

    const QList<ZapytanieKomunikatu>& asked() const { return m_asked; }
    // The texts of the boxes asked, in order.
    QStringList texts() const;
    qsizetype count() const { return m_asked.size(); }
    // The last box asked; an empty request when none was.
    const ZapytanieKomunikatu& last() const;
    void clear() { m_asked.clear(); }

    int Odpowiedz(const ZapytanieKomunikatu& zapytanie) override;

private:
    QList<int> m_answers;
    int m_defaultAnswer;
    QList<ZapytanieKomunikatu> m_asked;
    ResponderKomunikatow* m_previous;
};
