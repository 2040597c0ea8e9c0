// Test double of the report server "Quillet.dll".
#include "tools/test_servers/recorder.h"

namespace testservers {
namespace {

class TestReportServer final : public plugin::ReportServer {
  public:
    void release() override {
        trace("Quillet.Release");
        delete this;
    }
    plugin::Status setConfiguration(plugin::ConfigurationServer* configuration) override {
        // The database is learnt first, so the trace's injected failure and KontekstRaportu come
        // from its section.
        recorder_.learnDatabase(configuration);
        return recorder_.call("SetConfiguration", configuration == nullptr ? "none" : "set");
    }
    plugin::Status getReportContext(int32_t& context) override {
        // Set before the trace, so it holds even when the call is made to fail. It is 77 unless
        // KontekstRaportu is a whole integer.
        context = scriptInteger(recorder_.database, "KontekstRaportu", 77);
        return recorder_.call("GetReportContext");
    }
    plugin::Status finish() override { return recorder_.call("Finish"); }

  private:
    Recorder recorder_{"Quillet"};
};

}  // namespace
}  // namespace testservers

DORNVAL_SERVER_ENTRY dornval::plugin::Server* dornvalCreateServer(
    const dornval::plugin::ClassId* classId, int32_t interfaceVersion) {
    using namespace testservers;
    if (!mayCreate(classId, interfaceVersion, plugin::kReportServer, "Quillet")) return nullptr;
    return new TestReportServer;
}
