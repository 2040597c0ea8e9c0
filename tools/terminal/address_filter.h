// Which client addresses the terminal serves. The protocol carries no
// authentication, so the terminal serves only the addresses it is told to.
#pragma once

#include <sys/socket.h>

#include <string>
#include <vector>

namespace terminal {

class AddressFilter {
  public:
    // "a.b.c.d", "a.b.c.d/n", an IPv6 address, or one with "/n". False for
    // anything else.
    bool add(const std::string& entry);
    bool empty() const { return rules_.empty(); }
    // IPv4-mapped IPv6 peers are judged by their IPv4 address.
    bool allows(const sockaddr* address) const;
    bool allows(const std::string& address) const;

  private:
    struct Rule {
        int family;
        unsigned char bytes[16];
        int prefix;
    };
    bool matches(int family, const unsigned char* bytes) const;
    std::vector<Rule> rules_;
};

// Loopback only: 127.0.0.0/8 and ::1.
AddressFilter loopbackOnly();

}  // namespace terminal
