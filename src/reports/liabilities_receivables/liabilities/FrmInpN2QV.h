#pragma once
// The Rb-N entry window of periods ending before 2008: the 96 cells of receivables by title in one
// area over MemN2 of TdtmSprawQV_ZN, with no lists. The sibling of the older Rb-Z window.

#include "reports/liabilities_receivables/liabilities/FrmInpZNPrzed2008QV.h"

#include <QVector>

#include <memory>

class QScrollArea;
class TabelaKomorek;

namespace ui {
class FieldLineEdit;
}

class TFrmInpN2QV : public TFrmInpZNPrzed2008QV {
    Q_OBJECT
public:
    explicit TFrmInpN2QV(QWidget* parent = nullptr);
    ~TFrmInpN2QV() override;

    QScrollArea* ScrollBox1 = nullptr;
    QVector<QVector<int>> Nawigacja;   // one area, 8 cells a column

    ui::FieldLineEdit* Pole(const QString& pole) const;

    void ZapiszSprawozdanie(bool SumaKontrolna) override;
    void WczytajDane() override;

protected:
    db::MemTable* TabelaDanych() const override;
    db::DataSource* ZrodloDanych() const override;
    QString NazwaSzablonu() const override;
    void PodlaczTabele() override;
    void UstawFormatyIEdycje(bool edycja) override;
    void PostawPierwszePole() override;
    bool LiczZbiorcze() override;
    void ZapiszDoUwag() override;
    void PodlaczZbioryWydruku(report::Report& raport) override;
    bool AdresatPrzedZapisem() const override { return true; }
    bool ProjektantSzablonu() const override { return false; }
    void KlawiszPola(QWidget* pole, int& klawisz, Qt::KeyboardModifiers modyfikatory) override;

private:
    std::unique_ptr<TabelaKomorek> m_komorki;
};

// Opens the current unit's Rb-N of the current period (periods before 2008): from the main window
// (false, 0) or from the import wizard (true, its buffer).
void OtworzInpN2(bool ZBufora, int IdBufora);
