#pragma once
// The program's application object: an exception escaping an event handler goes to the error
// reporter instead of ending the program. A silent abort (EAbort) only cancels the operation.

#include <QApplication>
#include <QPointer>

class TAppException;

class TeravoApplication : public QApplication {
    Q_OBJECT

public:
    TeravoApplication(int& argc, char** argv);

    // The reporter of unhandled exceptions; without one they are only shown.
    void UstawObslugeWyjatkow(TAppException* reporter);

    bool notify(QObject* odbiorca, QEvent* zdarzenie) override;

private:
    QPointer<TAppException> m_reporter;
};
