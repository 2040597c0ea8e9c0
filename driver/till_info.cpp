/*
 * Parses the till information reply: the body lies between the first ESC and the next ESC, which
 * must be followed by '\'. The number of VAT rates comes from the count of '/' in the body from
 * its fifth character on. A FieldReader then walks the fields in order: six status numbers, the
 * date, the rates, the receipt counter, the totals, the cash and the unique number. Any field that
 * is missing or not a number stops the parse with BadContent.
 */
#include "driver/till_info.h"

#include <cmath>

#include "driver/frame_codec.h"
#include "platform/date_time.h"
#include "platform/regional_settings.h"

namespace driver {
namespace {

// Reads the fields of the body from position 5 on; every numeric field must
// be there and be a number.
class FieldReader {
  public:
    explicit FieldReader(std::string_view body) : body_(body) {}

    bool number(double& value) {
        if (exhausted()) return false;
        int32_t before = position_;
        // position_ counts from 1, so 5 is the body's fifth character, the same place the slash
        // count starts from.
        std::string_view rest = body_.substr(static_cast<size_t>(before - 1));
        if (!rest.empty() && (rest[0] == '/' || rest[0] == ';' || rest[0] == ctrl::ESC))
            return false;  // an empty field
        // A read that leaves the position where it was counts as a failure.
        return nextNumber(body_, position_, value) && position_ != before;
    }
    bool integer(int32_t& value) {
        double v = 0;
        // Values beyond ±2147483647 are refused rather than wrapped; the rest round to the nearest
        // integer.
        if (!number(v) || std::fabs(v) > 2147483647.0) return false;
        value = static_cast<int32_t>(std::nearbyint(v));
        return true;
    }
    std::string text() { return exhausted() ? std::string() : nextText(body_, position_); }

  private:
    // Past the end, or parked on the final separator.
    bool exhausted() const {
        const auto length = static_cast<int32_t>(body_.size());
        return position_ > length ||
               (position_ == length && (body_.back() == '/' || body_.back() == ';'));
    }

    std::string_view body_;
    int32_t position_ = 5;
};

// Hundredths when the reply says so; halves go to the even neighbour.
bool scaled(FieldReader& reader, bool hundredths, int32_t& value) {
    double v = 0;
    if (!reader.number(v)) return false;
    // With hundredths, 23.45 becomes 2345. Finiteness is checked after scaling, so an overflowing
    // product is refused too.
    if (hundredths) v *= 100;
    if (!std::isfinite(v) || std::fabs(v) > 2147483647.0) return false;
    value = static_cast<int32_t>(std::nearbyint(v));
    return true;
}

}  // namespace

ParseInfoResult ParseInfo(std::string_view reply, TDfInfo& info) {
    size_t first = reply.find(ctrl::ESC);
    if (reply.empty() || first == std::string_view::npos) return ParseInfoResult::NoFrame;
    size_t second = reply.find(ctrl::ESC, first + 1);
    if (second == std::string_view::npos || second + 1 >= reply.size() || reply[second + 1] != '\\')
        return ParseInfoResult::NotClosed;
    std::string_view body = reply.substr(first + 1, second - first - 1);

    int slashes = 0;
    for (size_t i = 4; i < body.size(); ++i)
        if (body[i] == '/') ++slashes;
    // For example, 10 slashes give 10 / 2 - 1 = 4 rates, stored as LastRateIndex 3. Fewer than 4
    // or more than 17 slashes fail.
    const int rates = slashes / 2 - 1;
    if (rates < 1 || rates > 7) return ParseInfoResult::BadContent;
    info.LastRateIndex = static_cast<uint8_t>(rates - 1);

    FieldReader reader(body);
    int32_t n = 0;
    if (!reader.integer(n)) return ParseInfoResult::BadContent;
    info.Number1 = static_cast<uint8_t>(n);
    if (!reader.integer(n)) return ParseInfoResult::BadContent;
    info.FiscalMode = n != 0;
    if (!reader.integer(n)) return ParseInfoResult::BadContent;
    info.Flag3 = n == 1;
    if (!reader.integer(n)) return ParseInfoResult::BadContent;
    info.LastTransaction = static_cast<uint8_t>(n);
    if (!reader.integer(n)) return ParseInfoResult::BadContent;
    info.DecimalsFlag = n != 0;
    if (!reader.integer(info.RamResets)) return ParseInfoResult::BadContent;

    int32_t year = 0, month = 0, day = 0;
    if (!reader.integer(year) || !reader.integer(month) || !reader.integer(day))
        return ParseInfoResult::BadContent;
    if (year < 0 || year > 9999 - 1900) return ParseInfoResult::BadContent;
    // A year above 96 gets 1900 added and any other gets 2000, before the date is checked.
    year += year > 96 ? 1900 : 2000;
    if (!platform::isValidDate(year, month, day)) return ParseInfoResult::BadContent;
    info.DateText = platform::formatShortDate(platform::encodeDate(year, month, day));

    for (int i = 0; i < rates; ++i)
        if (!scaled(reader, info.DecimalsFlag, info.Rates[static_cast<size_t>(i)]))
            return ParseInfoResult::BadContent;
    if (!reader.integer(info.ReceiptCounter)) return ParseInfoResult::BadContent;
    for (int i = 0; i < rates; ++i)
        if (!scaled(reader, info.DecimalsFlag, info.Totals[static_cast<size_t>(i)]))
            return ParseInfoResult::BadContent;
    if (!scaled(reader, info.DecimalsFlag, info.Cash)) return ParseInfoResult::BadContent;
    // The unique number is whatever text remains, cut to 11 characters, and is empty once the
    // reader is exhausted.
    info.UniqueNumber = reader.text().substr(0, 11);
    return ParseInfoResult::Ok;
}

}  // namespace driver
