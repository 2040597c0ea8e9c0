// Pure pieces of the device queries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace driver {

// ESC 'P' "5$d" + the text in 20 characters (Mazovia) + CR + ESC '\'.
std::string displayTextFrame(std::string_view text);
// ESC 'P' "5$d" + the amount right-aligned in 20 characters + CR + ESC '\'.
std::string displayAmountFrame(double amount);
// "25;yy;m;d;h;mi;0#s" for the day; years before 2000 give an empty text.
std::string dailyReportsRequest(double day);

// The clock reply: the five ';' fields after the first 'C'. False when a
// field is missing or not a number (the fields read before keep their values).
bool parseDateTimeReply(std::string_view reply, int32_t* fields[5]);

}  // namespace driver
