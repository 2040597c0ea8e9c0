// A request line of the remote-terminal protocol, read into its function name
// and parameter triples. Pure text in, structure out.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace terminal {

struct RemoteParameter {
    std::string name;
    char type = 0;  // 'S', 'I', 'R' or 'D'
    std::string value;
};

struct RemoteRequest {
    std::string function;
    std::vector<RemoteParameter> params;
};

// The line without its line end. Nothing, with the reason in error, when the
// line is not a well-formed request.
std::optional<RemoteRequest> parseRequest(std::string_view line, std::string& error);

// "\tRS\t" + result + "\t": the reply of a call without output values.
std::string resultReply(int32_t result);
// "\tPR\t\t" + the values separated by TAB + "\t" + result + "\tRS\t".
std::string valuesReply(int32_t result, const std::vector<std::string>& values);

}  // namespace terminal
