/*
 * Holds a list of rules, each a family, address bytes in network order and a prefix length, and
 * tests client addresses against them. An address is allowed when any rule of the same family
 * matches its first prefix bits. With no rules, every address is refused.
 */
#include "tools/terminal/address_filter.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstring>

namespace terminal {

bool AddressFilter::add(const std::string& entry) {
    std::string address = entry;
    int prefix = -1;
    // Without "/n" the prefix stays -1 and becomes the family's full length below. With "/n", n
    // must be one to three digits.
    size_t slash = entry.find('/');
    if (slash != std::string::npos) {
        address = entry.substr(0, slash);
        std::string bits = entry.substr(slash + 1);
        if (bits.empty() || bits.size() > 3 ||
            bits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        prefix = std::stoi(bits);
    }
    Rule rule{};
    // Tries IPv4 first. An entry that parses as neither family, or has a prefix longer than its
    // family's bit count, adds no rule and returns false.
    if (inet_pton(AF_INET, address.c_str(), rule.bytes) == 1) {
        rule.family = AF_INET;
        if (prefix < 0) prefix = 32;
        if (prefix > 32) return false;
    } else if (inet_pton(AF_INET6, address.c_str(), rule.bytes) == 1) {
        rule.family = AF_INET6;
        if (prefix < 0) prefix = 128;
        if (prefix > 128) return false;
    } else {
        return false;
    }
    rule.prefix = prefix;
    rules_.push_back(rule);
    return true;
}

bool AddressFilter::matches(int family, const unsigned char* bytes) const {
    for (const Rule& rule : rules_) {
        if (rule.family != family) continue;
        int whole = rule.prefix / 8, rest = rule.prefix % 8;
        if (std::memcmp(rule.bytes, bytes, static_cast<size_t>(whole)) != 0) continue;
        if (rest != 0) {
            auto mask = static_cast<unsigned char>(0xFF << (8 - rest));
            if ((rule.bytes[whole] & mask) != (bytes[whole] & mask)) continue;
        }
        return true;
    }
    return false;
}

bool AddressFilter::allows(const sockaddr* address) const {
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        return matches(AF_INET, reinterpret_cast<const unsigned char*>(&in->sin_addr));
    }
    if (address->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&in6->sin6_addr);
        // For ::ffff:a.b.c.d, checks the last four bytes against the IPv4 rules.
        if (IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr)) return matches(AF_INET, bytes + 12);
        return matches(AF_INET6, bytes);
    }
    return false;
}

bool AddressFilter::allows(const std::string& address) const {
    unsigned char bytes[16];
    // Refuses text that parses as neither family.
    if (inet_pton(AF_INET, address.c_str(), bytes) == 1) return matches(AF_INET, bytes);
    if (inet_pton(AF_INET6, address.c_str(), bytes) == 1) return matches(AF_INET6, bytes);
    return false;
}

AddressFilter loopbackOnly() {
    AddressFilter filter;
    filter.add("127.0.0.0/8");
    filter.add("::1");
    return filter;
}

}  // namespace terminal
