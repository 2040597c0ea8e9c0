// Test double of the second report server "Quillet2.dll".
#include "tools/test_servers/recorder.h"

namespace testservers {
namespace {

class TestSecondReportServer final : public plugin::SecondReportServer {
  public:
    void release() override {
        trace("Quillet2.Release");
        delete this;
    }
    plugin::Status setConfiguration(plugin::ConfigurationServer* configuration) override {
        recorder_.learnDatabase(configuration);
        return recorder_.call("SetConfiguration", configuration == nullptr ? "none" : "set");
    }
    plugin::Status setReportContext(int32_t context) override {
        // Traces the context only; nothing is stored.
        return recorder_.call("SetReportContext", std::to_string(context));
    }
    plugin::Status createDailyReport(const std::string& options, double moment, std::string& report,
                                     std::string& error, bool& success) override {
        // The moment is traced as formatDate prints it: "0" for 0, and the time only when it is
        // not midnight.
        auto status = recorder_.call("CreateDailyReport", options + " " + formatDate(moment));
        // The outputs are set even when the status is a failure. RaportSukces=0 gives an empty
        // report and RaportBlad's text. Any other integer, or no key, gives RaportTekst with "\n"
        // as line breaks and an empty error.
        success = scriptInteger(recorder_.database, "RaportSukces", 1) != 0;
        report = success ? scriptValue(recorder_.database, "RaportTekst", "Raport dzienny\n") : "";
        error = success ? "" : scriptValue(recorder_.database, "RaportBlad", "brak danych");
        return status;
    }
    plugin::Status finish() override { return recorder_.call("Finish"); }

  private:
    Recorder recorder_{"Quillet2"};
};

}  // namespace
}  // namespace testservers

DORNVAL_SERVER_ENTRY dornval::plugin::Server* dornvalCreateServer(
    const dornval::plugin::ClassId* classId, int32_t interfaceVersion) {
    using namespace testservers;
    if (!mayCreate(classId, interfaceVersion, plugin::kSecondReportServer, "Quillet2"))
        return nullptr;
    return new TestSecondReportServer;
}
