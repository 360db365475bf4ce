#pragma once
// The outside services the game reports to: an analytics service (progression events) and a
// social network (app activation). The game talks to these interfaces only; GameServices, an
// engine-level system, holds the implementations in use, which tests may replace. The defaults
// work offline: progression events go to analytics.jsonl in the data folder, and the social
// network starts locally and notes activation in the log.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/json.hpp"
#include "engine/core/system.hpp"

namespace ink {
class Engine;
}  // namespace ink

namespace ink::game {

// Keys and settings of the services: from Settings.json's "services" object, each overridable
// by an environment variable (named beside each field).
struct ServiceSettings {
  std::string analyticsGameKey;    // "analytics": {"gameKey"}, INKFORGE_ANALYTICS_GAME_KEY
  std::string analyticsSecretKey;  // "analytics": {"secretKey"}, INKFORGE_ANALYTICS_SECRET_KEY
  std::string analyticsFile = "analytics.jsonl";  // "analytics": {"file"}, INKFORGE_ANALYTICS_FILE
  std::string socialAppId;                        // "social": {"appId"}, INKFORGE_SOCIAL_APP_ID

  // Reads the settings; a missing object or key keeps the default, a key of the wrong type is
  // a ContentError naming it.
  static ServiceSettings FromSettings(const Json& settings);
};

struct ProgressionEvent {
  std::string status;                    // "start", "complete" or "fail"
  std::vector<std::string> progression;  // app version, level as "00000"
  std::optional<int> score;              // none for start
};

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void Initialize(const ServiceSettings& settings) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void SendProgression(const ProgressionEvent& event) = 0;
};

class SocialService {
 public:
  virtual ~SocialService() = default;
  virtual bool IsInitialized() const = 0;
  // Starts the service; `onInitialized` runs when the start has finished (successfully or not),
  // `onHideGame` whenever the service hides (false) or shows (true) the game.
  virtual void Initialize(const ServiceSettings& settings, std::function<void()> onInitialized,
                          std::function<void(bool)> onHideGame) = 0;
  virtual void ActivateApp() = 0;
};

// One JSON line per progression event, appended to a file:
//   {"status":"complete","progression":["0.1.0","00000"],"score":100}
class JsonLinesAnalytics final : public AnalyticsService {
 public:
  explicit JsonLinesAnalytics(std::string folder) : folder_(std::move(folder)) {}
  void Initialize(const ServiceSettings& settings) override;
  bool IsInitialized() const override { return initialized_; }
  void SendProgression(const ProgressionEvent& event) override;
  const std::string& FilePath() const { return path_; }

  static Json ToJson(const ProgressionEvent& event);

 private:
  std::string folder_;
  std::string path_;
  bool initialized_ = false;
};

// A social network that runs in the process: it starts at once and logs app activations.
class LocalSocialService final : public SocialService {
 public:
  bool IsInitialized() const override { return initialized_; }
  void Initialize(const ServiceSettings& settings, std::function<void()> onInitialized,
                  std::function<void(bool)> onHideGame) override;
  void ActivateApp() override;

 private:
  bool initialized_ = false;
};

// The services of the run (engine-level: kept across scene loads).
class GameServices final : public System {
 public:
  explicit GameServices(Engine& engine) : engine_(engine) {}

  ServiceSettings settings;

  // The services in use; the defaults are made on first use (the analytics file then lives in
  // the engine's data folder of that moment).
  AnalyticsService& Analytics();
  SocialService& Social();
  void SetAnalytics(std::unique_ptr<AnalyticsService> service) { analytics_ = std::move(service); }
  void SetSocial(std::unique_ptr<SocialService> service) { social_ = std::move(service); }

 private:
  Engine& engine_;
  std::unique_ptr<AnalyticsService> analytics_;
  std::unique_ptr<SocialService> social_;
};

}  // namespace ink::game
