#pragma once
// The box "Stacja dysków/dyskietek:" of the wizards that read or write files: the places a clerk
// takes files from instead of drive letters (the home folder, the mounted volumes and, when
// given, the folder of a chosen file). A place that cannot be read falls back to the home folder.

#include <QComboBox>

class TMiejscaPlikow : public QComboBox {
    Q_OBJECT
public:
    explicit TMiejscaPlikow(QWidget* parent = nullptr);

    // Builds the list again; `dodatkowy` (a folder) joins it and becomes current when given.
    void Odswiez(const QString& dodatkowy = QString());
    // The folder of the current place; the home folder when it cannot be read.
    QString Sciezka() const;
    // Makes the place holding the folder current (added when none does).
    void UstawNaFolder(const QString& folder);

signals:
    // The clerk chose a place: its folder (the home folder when it cannot be read).
    void folderWybrany(const QString& folder);
};
