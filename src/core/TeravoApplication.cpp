/*
 * Wraps Qt's event delivery so that an exception thrown by an event handler ends in a report and
 * an unhandled event, not in a broken message loop; EAbort is dropped silently.
 */
#include "core/TeravoApplication.h"

#include "core/Appex.h"
#include "core/PokazKomunikat.h"
#include "core/Wyjatki.h"
#include "core/ZglosBlad.h"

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
        // Reporting may throw as well; that second exception is swallowed here.
        try {
            if (m_reporter)
                m_reporter->HandleException(odbiorca, std::current_exception());
            else
                PokazKomunikat(TekstWyjatku(), 0x2);
        } catch (...) {
        }
    }
    return false;
}
