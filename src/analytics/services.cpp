/*
 * Reads the service settings and implements the offline analytics and social services that
 * GameServices creates on demand. Settings are passed to a service's Initialize, which must run
 * before events are sent: until then the analytics service drops them with a warning. After that,
 * each event becomes one JSON line in the file.
 */
#include "src/analytics/services.hpp"

#include <cstdlib>
#include <fstream>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace ink::game {
namespace {

// Leaves out untouched when neither source has a value, so the caller's default survives. A string
// in the JSON replaces it, even an empty one.
void ReadSetting(const Json& group, const char* groupName, const char* key, const char* envVar,
                 std::string& out) {
  if (group.is_object()) {
    if (auto it = group.find(key); it != group.end()) {
      if (!it->is_string())
        throw ContentError(fmt::format("Settings.json: \"services\".\"{}\".\"{}\" must be a string",
                                       groupName, key));
      out = it->get<std::string>();
    }
  }
  // Read last so that the environment wins over the JSON; a variable set to nothing counts as
  // unset.
  if (const char* value = std::getenv(envVar); value && *value) out = value;
}

}  // namespace

ServiceSettings ServiceSettings::FromSettings(const Json& settings) {
  ServiceSettings out;
  Json services = Json::object();
  if (settings.is_object()) {
    if (auto it = settings.find("services"); it != settings.end()) {
      if (!it->is_object()) throw ContentError("Settings.json: \"services\" must be an object");
      services = *it;
    }
  }
  const Json analytics = services.value("analytics", Json::object());
  const Json social = services.value("social", Json::object());
  ReadSetting(analytics, "analytics", "gameKey", "INKFORGE_ANALYTICS_GAME_KEY",
              out.analyticsGameKey);
  ReadSetting(analytics, "analytics", "secretKey", "INKFORGE_ANALYTICS_SECRET_KEY",
              out.analyticsSecretKey);
  ReadSetting(analytics, "analytics", "file", "INKFORGE_ANALYTICS_FILE", out.analyticsFile);
  ReadSetting(social, "social", "appId", "INKFORGE_SOCIAL_APP_ID", out.socialAppId);
  return out;
}

Json JsonLinesAnalytics::ToJson(const ProgressionEvent& event) {
  Json line = Json::object();
  line["status"] = event.status;
  line["progression"] = event.progression;
  if (event.score) line["score"] = *event.score;
  return line;
}

void JsonLinesAnalytics::Initialize(const ServiceSettings& settings) {
  path_ = folder_ + "/" + settings.analyticsFile;
  initialized_ = true;
}

void JsonLinesAnalytics::SendProgression(const ProgressionEvent& event) {
  if (!initialized_) {
    log::Warning("analytics: progression event \"{}\" sent before the service started",
                 event.status);
    return;
  }
  // Opened anew in append mode for each event, so earlier lines are kept; binary mode keeps the
  // line ending a bare newline on Windows too.
  std::ofstream out(path_, std::ios::app | std::ios::binary);
  out << ToJson(event).dump() << '\n';
  // Flushing first makes a failed write show in the stream state tested next; a failed open shows
  // there too.
  out.flush();
  if (!out) log::Warning("analytics: {} cannot be written", path_);
}

void LocalSocialService::Initialize(const ServiceSettings& settings,
                                    std::function<void()> onInitialized,
                                    std::function<void(bool)> /*onHideGame*/) {
  // Must be set before the callback below, which runs inside this call: FBAnalytics::InitCallback
  // asks IsInitialized and would otherwise log a failed start.
  initialized_ = true;
  log::Info("social network started locally{}",
            settings.socialAppId.empty() ? "" : " for app " + settings.socialAppId);
  if (onInitialized) onInitialized();
}

void LocalSocialService::ActivateApp() {
  log::Info("social network: app activated");
}

AnalyticsService& GameServices::Analytics() {
  // A service installed through SetAnalytics beforehand is used as it is, and the default is never
  // built.
  if (!analytics_) analytics_ = std::make_unique<JsonLinesAnalytics>(engine_.DataFolder());
  return *analytics_;
}

SocialService& GameServices::Social() {
  if (!social_) social_ = std::make_unique<LocalSocialService>();
  return *social_;
}

}  // namespace ink::game
