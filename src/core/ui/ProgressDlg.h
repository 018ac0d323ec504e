#pragma once
// The bare progress form "Postęp...": one bar that the caller (for example the verification) steps
// directly. The caller creates it, sets its caption to the task, shows it and frees it when done.

#include <QWidget>

class QProgressBar;

class TfrmProgress : public QWidget {
    Q_OBJECT
public:
    explicit TfrmProgress(QWidget* parent = nullptr);
    ~TfrmProgress() override;

    QProgressBar* ProgressBar;
};

// The form while one exists, else nullptr.
TfrmProgress* frmProgress();
