// Function types of the driver entry points the manager calls by name, taken
// from their declarations in the contract.
#pragma once

#include <cstdint>

#include "contract/entry_points.h"
#include "platform/counted_text.h"
#include "platform/ini_document.h"

namespace ledgix::entry {

using NoArgs = decltype(&_dfInicjujPort);
using NoResult = decltype(&_dfZamknijPort);
using TextArg = decltype(&_dfUstawBiezKatalogSterownika);
using TextVar = decltype(&_dfNumerUnikatowy);
using TwoTextVars = decltype(&_dfWersjaDrukarki);
using IntArg = decltype(&_dfOtworzSzuflade);
using DoubleArg = decltype(&_dfWyswietlKwoteNaWyswietlaczu);
using PrintReceipt = decltype(&_dfDrukujParagon);
using SendRates = decltype(&_dfWyslijStawkiPodatkowe);
using ReadRates = decltype(&_dfPobierzStawkiPodatkowe);
using ReadTime = decltype(&_dfPobierzCzas);
using ReadDate = decltype(&_dfPobierzDate);
using Display = decltype(&_dfWyswietlacz);
using DescribeError = decltype(&_dfOpisBledu);
using PrinterName = decltype(&_dfZwrocNazweDrukarki);
using DailyReports = decltype(&_dfPobierzRaportyDobowe);
// Entry points of drivers outside this suite.
using PeriodicReport = int32_t (*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
using SixIntegerRates = int32_t (*)(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, int32_t*);

}  // namespace ledgix::entry
