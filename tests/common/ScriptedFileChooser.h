#pragma once
// Answers the program's file dialogs in tests: records every request and answers from a queue of
// paths ("" = cancelled). Installed for its lifetime; the previous responder comes back on destruction.

#include "core/ui/WyborPliku.h"

#include <QList>
#include <QStringList>

class ScriptedFileChooser : public ResponderWyboruPliku {
public:
    explicit ScriptedFileChooser(QStringList answers = {})
        : m_answers(std::move(answers)), m_filters(m_answers.size()), m_previous(AktualnyResponderWyboruPliku())
    {
        UstawResponderWyboruPliku(this);
    }
    ~ScriptedFileChooser() override { UstawResponderWyboruPliku(m_previous); }
    ScriptedFileChooser(const ScriptedFileChooser&) = delete;
    ScriptedFileChooser& operator=(const ScriptedFileChooser&) = delete;

    // A path and the filter the user picks with it (empty: the one the path's extension matches).
    void queue(const QString& path, const QString& filter = QString())
    {
        m_answers.append(path);
        m_filters.append(filter);
    }
    const QList<ZapytanieOPlik>& asked() const { return m_asked; }
    qsizetype count() const { return m_asked.size(); }

    // An empty queue answers "cancelled".
    QString Odpowiedz(const ZapytanieOPlik& zapytanie) override
    {
        m_asked.append(zapytanie);
        m_filter = m_filters.isEmpty() ? QString() : m_filters.takeFirst();
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    }

    QString OdpowiedzZFiltrem(const ZapytanieOPlik& zapytanie, QString& wybranyFiltr) override
    {
        const QString path = Odpowiedz(zapytanie);
        wybranyFiltr = m_filter.isEmpty() ? FiltrDlaSciezki(zapytanie.filtr, path) : m_filter;
        return path;
    }

private:
    QStringList m_answers;
    QStringList m_filters;
    QString m_filter;
    QList<ZapytanieOPlik> m_asked;
    ResponderWyboruPliku* m_previous;
};
