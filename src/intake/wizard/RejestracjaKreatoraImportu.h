#pragma once
// Registers the import wizard's opener ("OtworzDyskWiz") with the main window's registry.

void ZarejestrujKreatorImportu();
