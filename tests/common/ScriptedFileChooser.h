#pragma once
// Answers the program's file dialogs in tests: records every request and answers from a queue of
// paths ("" = cancelled). Installed for its lifetime; the previous responder comes back on destruction.

#include "core/ui/WyborPliku.h"

#include <QList>
#include <QStringList>

class ScriptedFileChooser : public ResponderWyboruPliku {
public:
    explicit ScriptedFileChooser(QStringList answers = {})
        : m_answers(std::move(answers)), m_previous(AktualnyResponderWyboruPliku())
    {
        UstawResponderWyboruPliku(this);
    }
    ~ScriptedFileChooser() override { UstawResponderWyboruPliku(m_previous); }
    ScriptedFileChooser(const ScriptedFileChooser&) = delete;
    ScriptedFileChooser& operator=(const ScriptedFileChooser&) = delete;

    void queue(const QString& path) { m_answers.append(path); }
    const QList<ZapytanieOPlik>& asked() const { return m_asked; }
    qsizetype count() const { return m_asked.size(); }

    // An empty queue answers "cancelled".
    QString Odpowiedz(const ZapytanieOPlik& zapytanie) override
    {
        m_asked.append(zapytanie);
        return m_answers.isEmpty() ? QString() : m_answers.takeFirst();
    }

private:
    QStringList m_answers;
    QList<ZapytanieOPlik> m_asked;
    ResponderWyboruPliku* m_previous;
};
