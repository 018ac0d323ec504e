#!/usr/bin/env bash
# Installs everything Teravo needs to build, run and test on Debian 12 (run as root or with sudo).
set -euo pipefail
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

PACKAGES=(
  cmake g++ make pkgconf
  qt6-base-dev qt6-translations-l10n libqt6sql6-sqlite libqt6sql6-ibase libsqlite3-dev qtkeychain-qt6-dev
  firebird3.0-server
  libzip-dev zipcmp zipmerge ziptool
  libcurl4-openssl-dev libxmlsec1-dev xmlsec1 libssl-dev openssl
  python3-aiosmtpd python3-dbfread python3-dbf
  unzip poppler-utils libxml2-utils python3-openpyxl libreoffice-calc-nogui
  gnome-keyring
  g++-mingw-w64-x86-64-posix wine64
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# The server package asks for a SYSDBA password on first install; the test server sets its own later.
echo "firebird3.0-server shared/firebird/sysdba_password/first_install password $(head -c 12 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')" |
  $SUDO debconf-set-selections
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
