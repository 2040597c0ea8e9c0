// The payloads of the till commands (the operations are TDfThermal's).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace driver {

std::string periodicReportByDatesPayload(double firstDay, double lastDay, int32_t kind);
std::string periodicReportByNumbersPayload(int32_t from, int32_t to, int32_t kind);
// "0#d" / "0#i" and the general amount with the system's separator.
std::string cashOutPayload(double amount);
std::string cashInPayload(double amount);
// "0#p" / "0#q", the name in 32 characters and the till in 8, each ended by CR.
std::string cashierLoginPayload(std::string_view name, std::string_view till);
std::string cashierLogoutPayload(std::string_view name, std::string_view till);
// "7$p" and the rates A to F (negative: "101"), then "100/" for G.
std::string vatRatesPayload(const double rates[6]);
std::string errorModePayload(int32_t mode);

}  // namespace driver
