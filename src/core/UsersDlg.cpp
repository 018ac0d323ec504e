/*
 * A titled dialog that keeps the data module pointer it is given and deletes only its own Impl.
 */
#include "UsersDlg.h"

#include "dmUser.h"

struct TUsersDlg::Impl {
    TdtmUser* dm = nullptr;
};

TUsersDlg::TUsersDlg(TdtmUser* dm, QWidget* parent) : QDialog(parent), d(new Impl)
{
    d->dm = dm;
    setWindowTitle(QStringLiteral("Użytkownicy ..."));
}

TUsersDlg::~TUsersDlg()
{
    delete d;
}

void OtworzUsers(QWidget*) {}
