// Test double of the dictionaries server "Tarmest.dll".
#include "tools/test_servers/recorder.h"

namespace testservers {
namespace {

// Dictionaries server double whose database section comes from the configuration server it is
// given.
class TestDictionariesServer final : public plugin::DictionariesServer {
  public:
    void release() override {
        trace("Tarmest.Release");
        delete this;
    }
    plugin::Status setConfiguration(plugin::ConfigurationServer* configuration) override {
        // Learnt before tracing, so the injected failure and QVXBlad are read from that database's
        // section.
        recorder_.learnDatabase(configuration);
        return recorder_.call("SetConfiguration", configuration == nullptr ? "none" : "set");
    }
    plugin::Status synchronizeQvx(int32_t mode, std::string& error, bool& result) override {
        auto status = recorder_.call("SynchronizeQVX", std::to_string(mode));
        // QVXBlad decides the answer: empty gives true, any text gives false with that text as the
        // error. Both are set even when the status is a failure.
        error = scriptValue(recorder_.database, "QVXBlad", "");
        result = error.empty();
        return status;
    }
    plugin::Status finish() override { return recorder_.call("Finish"); }

  private:
    Recorder recorder_{"Tarmest"};
};

}  // namespace
}  // namespace testservers

DORNVAL_SERVER_ENTRY dornval::plugin::Server* dornvalCreateServer(
    const dornval::plugin::ClassId* classId, int32_t interfaceVersion) {
    using namespace testservers;
    if (!mayCreate(classId, interfaceVersion, plugin::kDictionariesServer, "Tarmest"))
        return nullptr;
    return new TestDictionariesServer;
}
