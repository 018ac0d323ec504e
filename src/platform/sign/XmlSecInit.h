#pragma once
// libxml2, xmlsec and OpenSSL set up once per process, for the verifier and the signer alike:
// external entities refused, xmlsec's file and network input handlers removed. False when xmlsec
// cannot be used.

namespace sign::xmlsig {
bool initialise();
} // namespace sign::xmlsig
