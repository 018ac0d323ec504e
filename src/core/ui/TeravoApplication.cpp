/*
 * Wraps the delivery of every event in a catch, so exceptions from handlers end here and not in
 * Qt's event loop.
 */
#include "core/ui/TeravoApplication.h"

#include "core/errors/Appex.h"
#include "core/ui/PokazKomunikat.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"

TeravoApplication::TeravoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void TeravoApplication::UstawObslugeWyjatkow(TAppException* reporter)
{
    m_reporter = reporter;
}

bool TeravoApplication::notify(QObject* odbiorca, QEvent* zdarzenie)
{
    try {
        return QApplication::notify(odbiorca, zdarzenie);
    } catch (const EAbort&) {
    } catch (...) {
        // Reporting can raise as well; the inner catch keeps that from leaving notify.
        try {
            // The QPointer is null once the reporter is deleted, and the plain error box takes
            // over.
            if (m_reporter)
                m_reporter->HandleException(odbiorca, std::current_exception());
            else
                PokazKomunikat(TekstWyjatku(), 0x2);
        } catch (...) {
        }
    }
    return false;
}
