#pragma once
// The checks of the electronic signatures a coded package carries: the importer's hooks wired to
// the program's one verifier, against the trusted roots of its trust setting.

class QDateTime;
class TdtmImport;

namespace sign {
struct VerifyResult;
}

// Whether the verifier's result holds; its signing time, when it has one, goes to czasPodpisu.
bool Zweryfikowany(const sign::VerifyResult& wynik, QDateTime* czasPodpisu);

// Sets the importer's WeryfikujPodpis and WeryfikujPodpisOdlaczony: each signature is checked by
// sign::verifySignature against the trust setting read at the check (sign::trustSetting()); a
// detached one may reference the package only by the package's own file name.
void UstawWeryfikacje(TdtmImport& importer);
