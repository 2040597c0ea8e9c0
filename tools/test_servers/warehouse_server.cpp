// Test double of the warehouse server "Brondel.dll".
#include "tools/test_servers/recorder.h"

namespace testservers {
namespace {

// A warehouse server whose calls, apart from release, are answered by a Recorder under the name
// "Brondel".
class TestWarehouseServer final : public plugin::WarehouseServer {
  public:
    void release() override {
        trace("Brondel.Release");
        // Traces the release first, then deletes the object, so nothing may touch it after this
        // call.
        delete this;
    }
    plugin::Status setConfiguration(plugin::ConfigurationServer* configuration) override {
        recorder_.learnDatabase(configuration);
        // The recorded argument is "none" or "set", telling whether a configuration server was
        // passed.
        return recorder_.call("SetConfiguration", configuration == nullptr ? "none" : "set");
    }
    plugin::Status exchangeSalesData() override {
        auto status = recorder_.call("ExchangeSalesData");
        // A non-empty "WymianaBlad" value in the recorder's database turns an otherwise successful
        // exchange into a failure that carries that text.
        std::string failure = scriptValue(recorder_.database, "WymianaBlad", "");
        // A failed recorded call keeps its own status, whatever "WymianaBlad" holds.
        return status.ok && !failure.empty() ? plugin::Status::failure(failure) : status;
    }
    plugin::Status finish() override { return recorder_.call("Finish"); }

  private:
    Recorder recorder_{"Brondel"};
};

}  // namespace
}  // namespace testservers

DORNVAL_SERVER_ENTRY dornval::plugin::Server* dornvalCreateServer(
    const dornval::plugin::ClassId* classId, int32_t interfaceVersion) {
    using namespace testservers;
    // Returns nullptr when mayCreate refuses the class id or interface version; otherwise the
    // caller holds the new object until it calls release().
    if (!mayCreate(classId, interfaceVersion, plugin::kWarehouseServer, "Brondel")) return nullptr;
    return new TestWarehouseServer;
}
