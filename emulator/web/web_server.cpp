// Routes of the web screen, each checked (Host, token, size, shape) before anything reaches the device.
#include "web_server.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <thread>

#include "gdi/gdi_state.h"
#include "request_guard.h"
#include "script_syntax.h"

namespace emulator::web {

std::string_view embeddedFile(std::string_view name);

namespace {

using nlohmann::json;

constexpr auto kDeviceTimeout = std::chrono::seconds(10);
constexpr auto kKeepAlive = std::chrono::seconds(15);
constexpr size_t kLogLinesSent = 200;

void reply(httplib::Response& res, int status, const std::string& message) {
  res.status = status;
  res.set_content(json{{"error", message}}.dump(), "application/json");
}

// The request's JSON object, or nullopt after replying 400/413.
std::optional<json> jsonBody(const httplib::Request& req, httplib::Response& res) {
  if (req.body.size() > kMaxRequestBytes) {
    reply(res, 413, "request too large: at most " + std::to_string(kMaxRequestBytes) + " bytes");
    return std::nullopt;
  }
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded() || !body.is_object()) {
    reply(res, 400, "malformed request: expected a JSON object");
    return std::nullopt;
  }
  return body;
}

bool stringField(const json& body, const char* name, std::string* out) {
  auto it = body.find(name);
  if (it == body.end() || !it->is_string()) return false;
  *out = it->get<std::string>();
  return true;
}

bool intField(const json& body, const char* name, int64_t* out) {
  auto it = body.find(name);
  if (it == body.end() || !it->is_number_integer()) return false;
  *out = it->get<int64_t>();
  return true;
}

json snapshotJson(const Snapshot& s) {
  json texts = json::array();
  for (const auto& t : s.texts)
    texts.push_back({{"x", t.rect.left}, {"y", t.rect.top}, {"w", t.rect.right - t.rect.left},
                     {"h", t.rect.bottom - t.rect.top}, {"text", t.text}});
  size_t first = s.log.size() > kLogLinesSent ? s.log.size() - kLogLinesSent : 0;
  json log = std::vector<std::string>(s.log.begin() + static_cast<long>(first), s.log.end());
  json item = nullptr;
  if (s.item)
    item = {{"x", s.item->left}, {"y", s.item->top}, {"w", s.item->right - s.item->left},
            {"h", s.item->bottom - s.item->top}};
  return {{"revision", s.revision}, {"item", item}, {"frame", s.frame}, {"clock", s.clock}, {"recording", s.recording},
          {"texts", texts}, {"log", log}, {"logTotal", s.log.size()}};
}

std::string dumped(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

struct WebServer::Impl {
  Impl(LiveDevice& l, Publication& p, Session& s) : live(l), publication(p), session(s), token(makeToken()) {}

  LiveDevice& live;
  Publication& publication;
  Session& session;
  std::string token;
  httplib::Server server;
  std::thread thread;

  // Runs WORK on the device and replies with its outcome.
  void onDevice(httplib::Response& res, std::function<Outcome(bool)> work, const char* contentType = nullptr) {
    auto outcome = live.call(std::move(work), kDeviceTimeout);
    if (!outcome) return reply(res, 503, "the device did not answer (it is busy or shutting down)");
    if (!outcome->ok) return reply(res, 422, outcome->error);
    if (contentType) {
      res.set_content(outcome->output, contentType);
      return;
    }
    res.set_content(dumped(json{{"ok", true}, {"output", outcome->output}}), "application/json");
  }

  void routes();
  void input(const httplib::Request& req, httplib::Response& res);
  void clock(const httplib::Request& req, httplib::Response& res);
  void pim(const httplib::Request& req, httplib::Response& res);
  void events(const httplib::Request& req, httplib::Response& res);
};

void WebServer::Impl::input(const httplib::Request& req, httplib::Response& res) {
  auto body = jsonBody(req, res);
  if (!body) return;
  std::string kind;
  stringField(*body, "kind", &kind);
  if (kind == "down" || kind == "move" || kind == "up") {
    int64_t x, y;
    if (!intField(*body, "x", &x) || !intField(*body, "y", &y) || x < 0 || y < 0 || x > 10000 || y > 10000)
      return reply(res, 400, "malformed request: a stylus event needs integer x and y on the screen");
    Stylus stylus = kind == "down" ? Stylus::Down : kind == "move" ? Stylus::Move : Stylus::Up;
    POINT at{static_cast<LONG>(x), static_cast<LONG>(y)};
    return onDevice(res, [this, stylus, at](bool) { return stylusInput(session, stylus, at); });
  }
  if (kind == "key") {
    std::string name;
    if (!stringField(*body, "name", &name) || name.empty() || name.size() > 16)
      return reply(res, 400, "malformed request: a key needs its name");
    bool shift = body->value("shift", false), control = body->value("ctrl", false);
    return onDevice(res, [this, name, shift, control](bool) { return keyInput(session, name, shift, control); });
  }
  if (kind == "type") {
    std::string text;
    if (!stringField(*body, "text", &text) || text.empty())
      return reply(res, 400, "malformed request: typing needs its text");
    return onDevice(res, [this, text](bool) { return typeInput(session, text); });
  }
  reply(res, 400, "malformed request: kind is down, move, up, key or type");
}

void WebServer::Impl::clock(const httplib::Request& req, httplib::Response& res) {
  auto body = jsonBody(req, res);
  if (!body) return;
  std::string action;
  stringField(*body, "action", &action);
  if (action == "set") {
    std::string date, time, error;
    if (!stringField(*body, "date", &date) || !stringField(*body, "time", &time))
      return reply(res, 400, "malformed request: setting the clock needs date and time");
    auto local = parseDateTime(date, time, &error);
    if (!local) return reply(res, 400, "malformed request: " + error);
    return onDevice(res, [this, local = *local](bool) { return setClock(session, local); });
  }
  if (action == "advance") {
    int64_t ms;
    if (!intField(*body, "ms", &ms)) return reply(res, 400, "malformed request: advancing needs ms");
    return onDevice(res, [this, ms](bool) { return advanceClock(session, ms); });
  }
  if (action == "midnight") return onDevice(res, [this](bool) { return clockToNextMidnight(session); });
  reply(res, 400, "malformed request: action is set, advance or midnight");
}

void WebServer::Impl::pim(const httplib::Request& req, httplib::Response& res) {
  auto body = jsonBody(req, res);
  if (!body) return;
  std::string op, kind;
  stringField(*body, "op", &op);
  std::vector<std::string> words{"pim", op};
  if (op == "add") {
    if (!stringField(*body, "kind", &kind)) return reply(res, 400, "malformed request: adding needs a kind");
    words.push_back(kind);
  } else if (op == "set" || op == "delete") {
    int64_t oid;
    if (!intField(*body, "oid", &oid) || oid <= 0 || oid > 0xFFFFFFFFLL)
      return reply(res, 400, "malformed request: an item is named by its integer oid");
    words.push_back(std::to_string(oid));
  } else {
    return reply(res, 400, "malformed request: op is add, set or delete");
  }
  if (op != "delete") {
    auto fields = body->find("fields");
    if (fields == body->end() || !fields->is_object() || fields->empty())
      return reply(res, 400, "malformed request: fields is an object of FIELD: text");
    for (const auto& [name, value] : fields->items()) {
      if (!value.is_string() || name.empty() || name.find_first_of("= \t\"#") != std::string::npos)
        return reply(res, 400, "malformed request: field " + name + " needs a text value");
      words.push_back(name + "=" + value.get<std::string>());
    }
  }
  onDevice(res, [this, words](bool) { return pimChange(session, words); });
}

void WebServer::Impl::events(const httplib::Request&, httplib::Response& res) {
  res.set_header("Cache-Control", "no-store");
  auto sent = std::make_shared<uint64_t>(0);
  res.set_chunked_content_provider("text/event-stream", [this, sent](size_t, httplib::DataSink& sink) {
    auto snapshot = publication.waitNewer(*sent, std::chrono::duration_cast<std::chrono::milliseconds>(kKeepAlive));
    if (publication.closed()) {
      sink.done();
      return true;
    }
    std::string message;
    if (snapshot->revision > *sent) {
      *sent = snapshot->revision;
      message = "event: state\ndata: " + dumped(snapshotJson(*snapshot)) + "\n\n";
    } else {
      message = ": still here\n\n";
    }
    return sink.write(message.data(), message.size());
  });
}

void WebServer::Impl::routes() {
  auto page = [this](const httplib::Request&, httplib::Response& res) {
    std::string html(embeddedFile("index.html"));
    static const std::string placeholder = "@TOKEN@";
    if (size_t at = html.find(placeholder); at != std::string::npos) html.replace(at, placeholder.size(), token);
    res.set_header("Cache-Control", "no-store");
    res.set_content(html, "text/html; charset=utf-8");
  };
  server.Get("/", page);
  server.Get("/favicon.ico", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  for (auto [path, type] : {std::pair{"app.js", "text/javascript"}, std::pair{"style.css", "text/css"}}) {
    std::string name = path, contentType = type;
    server.Get("/" + name, [name, contentType](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(embeddedFile(name)), contentType.c_str());
    });
  }
  server.Get("/screen.png", [this](const httplib::Request& req, httplib::Response& res) {
    auto snapshot = publication.latest();
    std::vector<unsigned char> png;
    std::string error;
    if (!gdi::encodePng(snapshot->width, snapshot->height, snapshot->pixels.data(), &png, &error))
      return reply(res, 503, "no screen yet: " + error);
    res.set_header("Cache-Control", "no-store");
    if (req.has_param("download")) {
      std::string stamp = snapshot->clock;
      for (char& c : stamp) c = (c == ' ' || c == ':') ? '-' : c;
      res.set_header("Content-Disposition", "attachment; filename=\"norvane-" + stamp + ".png\"");
    }
    res.set_content(std::string(png.begin(), png.end()), "image/png");
  });
  server.Get("/events", [this](const httplib::Request& req, httplib::Response& res) { events(req, res); });
  server.Post("/api/input", [this](const httplib::Request& req, httplib::Response& res) { input(req, res); });
  server.Post("/api/clock", [this](const httplib::Request& req, httplib::Response& res) { clock(req, res); });
  server.Post("/api/pim", [this](const httplib::Request& req, httplib::Response& res) { pim(req, res); });
  server.Post("/api/import", [this](const httplib::Request& req, httplib::Response& res) {
    std::string name = req.get_param_value("name");
    if (name.empty() || name.size() > 200) return reply(res, 400, "malformed request: the upload needs ?name=FILE");
    if (req.body.size() > kMaxUploadBytes)
      return reply(res, 413, "file too large: at most " + std::to_string(kMaxUploadBytes) + " bytes");
    std::string bytes = req.body;
    onDevice(res, [this, name, bytes](bool) { return importUpload(session, name, bytes); });
  });
  server.Get("/api/items", [this](const httplib::Request& req, httplib::Response& res) {
    std::string folder = req.get_param_value("folder");
    onDevice(res, [folder](bool) { return listItems(folder); }, "application/json");
  });
  server.Post("/api/record", [this](const httplib::Request& req, httplib::Response& res) {
    auto body = jsonBody(req, res);
    if (!body) return;
    std::string action;
    stringField(*body, "action", &action);
    if (action == "start") {
      return onDevice(res, [this](bool top) {
        Outcome outcome = startRecording(session, top);
        live.setRecording(session.recorder.active());
        return outcome;
      });
    }
    if (action == "stop") {
      return onDevice(res, [this](bool) {
        Outcome outcome = stopRecording(session);
        live.setRecording(false);
        return outcome;
      });
    }
    reply(res, 400, "malformed request: action is start or stop");
  });
  server.Get("/api/recording", [this](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Disposition", "attachment; filename=\"norvane-session.scn\"");
    onDevice(res, [this](bool) { return recordingText(session); }, "text/plain; charset=utf-8");
  });
}

WebServer::WebServer(LiveDevice& live, Publication& publication, Session& session)
    : impl_(std::make_unique<Impl>(live, publication, session)) {}

WebServer::~WebServer() { stop(); }

bool WebServer::bind(const std::string& address, int port, std::string* error) {
  address_ = address;
  httplib::Server& server = impl_->server;
  server.set_payload_max_length(kMaxUploadBytes);
  // An idle kept-alive connection holds a worker, and the stop waits for every worker.
  server.set_keep_alive_timeout(1);
  server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    // A page of another site reached through a rebound DNS name names that site here.
    if (!hostAllowed(req.get_header_value("Host"), address_, port_)) {
      reply(res, 403, "refused: open the device as " + url());
      return httplib::Server::HandlerResponse::Handled;
    }
    if (req.path.rfind("/api/", 0) == 0 && !tokenMatches(req.get_header_value(kTokenHeader), impl_->token)) {
      reply(res, 403, "refused: the request lacks this run's token (reload the page)");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });
  server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    if (res.status == 413)
      reply(res, 413, "request too large: at most " + std::to_string(kMaxUploadBytes) + " bytes");
    else
      reply(res, res.status, "request refused (HTTP " + std::to_string(res.status) + ")");
  });
  server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    reply(res, 500, "the request failed inside the emulator");
  });
  impl_->routes();
  if (port == 0) {
    port_ = server.bind_to_any_port(address);
  } else {
    port_ = server.bind_to_port(address, port) ? port : -1;
  }
  if (port_ <= 0) {
    *error = "cannot listen on " + urlHost(address) + ":" + std::to_string(port) + " (in use or not an address here)";
    return false;
  }
  return true;
}

std::string WebServer::url() const { return "http://" + urlHost(address_) + ":" + std::to_string(port_) + "/"; }

void WebServer::start() {
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  // A stop before the server runs would be missed (and the join would wait for ever); the address is
  // printed only once it answers.
  for (int i = 0; i < 5000 && !impl_->server.is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void WebServer::stop() {
  if (!impl_) return;
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

}  // namespace emulator::web
