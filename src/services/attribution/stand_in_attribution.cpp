/*
 * Journals attribution calls and plays the arrival of conversion data. Initialize must come before
 * Start, because Start reads the wish for conversion data that Initialize stored; without it,
 * Start only leaves a note.
 */
#include "services/attribution/stand_in_attribution.h"

#include "engine/async/routines.h"

namespace tidemates::services {
namespace {

const Decision kConversion("attribution.conversion", {"succeed", "fail"});

}  // namespace

void StandInAttribution::Initialize(const std::string& developer_key, const std::string& app_id,
                                    bool want_conversion_data) {
  want_conversion_data_ = want_conversion_data;
  // The developer key is reduced to whether it was given, while the app id is noted in full.
  Note("initialize",
       {{"key_given", !developer_key.empty()}, {"app_id", app_id}, {"conversion_data", want_conversion_data}});
}

void StandInAttribution::ObservePurchases(const PurchaseConnector& connector) {
  Note("observe_purchases", {{"store", connector.store},
                             {"sandbox", connector.sandbox},
                             {"store_kit_version", connector.store_kit_version},
                             {"log_purchase_revenue", connector.log_purchase_revenue}});
}

void StandInAttribution::Start() {
  Note("start");
  if (!want_conversion_data_) return;
  // Raising on the next frame lets Start return first, so listeners never run inside the caller's
  // own call. The decision is read then too, and exactly one of the two events is raised.
  CallNextFrame(this, [this] {
    if (OutcomeOf(kConversion) == "fail") return conversion_data_failed.Raise("No conversion data");
    conversion_data.Raise(R"({"status":"Organic"})");
  });
}

void StandInAttribution::LogAdRevenue(const AdRevenue& revenue, const Values& parameters, const std::string& report) {
  // A repeated report must leave no second entry, so this comes before the note.
  if (!Takes(report)) return;
  Note("ad_revenue", {{"report", report},
                      {"network", revenue.network},
                      {"mediation_network", revenue.mediation_network},
                      {"currency", revenue.currency},
                      {"revenue", revenue.revenue},
                      {"parameters", parameters}});
}

}  // namespace tidemates::services
