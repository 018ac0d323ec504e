/*
 * Gives scripts a set of named text lists and a counter, reached as properties. The position of a
 * name in NazwyList is also the index of its list in m_listy, so both must keep the same order and
 * size. Reading hands out the list object itself; assigning copies lines into the existing one.
 */
#include "framework/verification/Blady.h"

#include "platform/script/ScriptError.h"

const std::array<const char*, 16>& TBlady::NazwyList()
{
    static const std::array<const char*, 16> nazwy = {
        "BladForm",  "BladPole",     "BladKolejn", "BladIdSpraw", "BladOpis",     "BladRoznica",
        "BladLewa",  "BladPrawa",    "BladDzial",  "BladRozdzial", "BladPar",     "BladZnak",
        "BladTyp",   "BladPoleOpis", "BladNazwaFunkcji", "BladZrodlo"};
    return nazwy;
}

TBlady::TBlady()
{
    for (auto& lista : m_listy)
        lista = std::make_shared<script::StringListObject>();
}

TBlady::~TBlady() = default;

QStringList* TBlady::Lista(const QString& nazwa)
{
    const auto& nazwy = NazwyList();
    for (size_t i = 0; i < nazwy.size(); ++i)
        if (nazwa.compare(QLatin1String(nazwy[i]), Qt::CaseInsensitive) == 0)
            return &m_listy[i]->list();
    return nullptr;
}

bool TBlady::getProperty(const QString& name, script::Value& out)
{
    // Matched exactly in lower case, unlike the list names, so the caller has to pass this name
    // lower-cased.
    if (name == QLatin1String("bladilosc")) {
        out = script::Value(qint64(BladIlosc));
        return true;
    }
    const auto& nazwy = NazwyList();
    for (size_t i = 0; i < nazwy.size(); ++i)
        if (name.compare(QLatin1String(nazwy[i]), Qt::CaseInsensitive) == 0) {
            out = script::Value(script::HostObjectPtr(m_listy[i]));
            return true;
        }
    return false;
}

bool TBlady::setProperty(const QString& name, const script::Value& value)
{
    if (name == QLatin1String("bladilosc")) {
        const qint64 n = value.toInt();
        // The counter is a quint16: 65535 still fits, while 65536 would wrap to 0.
        if (n < 0 || n > 0xFFFF)
            throw script::ScriptException(QStringLiteral("BladIlosc: wartość poza zakresem"), QStringLiteral("ERangeError"));
        BladIlosc = quint16(n);
        return true;
    }
    QStringList* lista = Lista(name);
    if (!lista)
        return false;
    // Only the texts of the other list are copied.
    QStringList nowe;
    if (value.isObject()) {
        auto* inna = dynamic_cast<script::StringListObject*>(value.object().get());
        if (!inna)
            throw script::ScriptException(QStringLiteral("Nieprawidłowe przypisanie listy"), QStringLiteral("EConvertError"));
        nowe = inna->list();
    }
    // The lines were copied to nowe beforehand, so assigning a list to itself keeps them. A value
    // that is not an object leaves the list empty.
    lista->clear();
    for (const QString& linia : nowe)
        lista->append(linia);
    return true;
}
