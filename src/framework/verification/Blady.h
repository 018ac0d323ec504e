#pragma once
// The error container of the verification module (BledyOnline): sixteen parallel lists of texts in
// which the rule scripts may collect errors, line i of every list describing error i, and a count.
// Nothing in the program fills or reads them; the scripts reach them as string lists. Assigning a
// list to one of them replaces its lines by the other list's lines.

#include "platform/db/datasets/DataSet.h"  // HostBridge.h holds guarded data-set pointers
#include "platform/script/HostBridge.h"

#include <QStringList>

#include <array>

class TBlady : public script::HostObject {
public:
    TBlady();
    ~TBlady() override;

    // In this order: BladForm, BladPole, BladKolejn, BladIdSpraw, BladOpis, BladRoznica, BladLewa,
    // BladPrawa, BladDzial, BladRozdzial, BladPar, BladZnak, BladTyp, BladPoleOpis,
    // BladNazwaFunkcji, BladZrodlo.
    static const std::array<const char*, 16>& NazwyList();
    // A list by its name (case-insensitive), nullptr when there is none of that name.
    QStringList* Lista(const QString& nazwa);
    quint16 BladIlosc = 0;

    QString className() const override { return QStringLiteral("TBlady"); }
    bool getProperty(const QString& name, script::Value& out) override;
    bool setProperty(const QString& name, const script::Value& value) override;

private:
    std::array<std::shared_ptr<script::StringListObject>, 16> m_listy;
};
