/*
 * Answers message boxes in place of a user: the constructor makes the object the current responder
 * and the destructor puts back the one it found, so nested instances must end in reverse order.
 */
#include "ScriptedResponder.h"

ScriptedResponder::ScriptedResponder(QList<int> answers, int defaultAnswer)
    : m_answers(std::move(answers)), m_defaultAnswer(defaultAnswer), m_previous(AktualnyResponderKomunikatow())
{
    UstawResponderKomunikatow(this);
}

ScriptedResponder::~ScriptedResponder()
{
    UstawResponderKomunikatow(m_previous);
}

const ZapytanieKomunikatu& ScriptedResponder::last() const
{
    static const ZapytanieKomunikatu none;
    return m_asked.isEmpty() ? none : m_asked.constLast();
}

int ScriptedResponder::Odpowiedz(const ZapytanieKomunikatu& zapytanie)
{
    m_asked.append(zapytanie);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (m_defaultAnswer != DefaultButton)
        return m_defaultAnswer;
    // When przyciski has no entry for domyslny, the answer is mrOK.
    return zapytanie.przyciski.value(zapytanie.domyslny, mrOK);
}

QStringList ScriptedResponder::texts() const
{
    QStringList t;
    for (const ZapytanieKomunikatu& z : m_asked)
        t << z.tekst;
    return t;
}
