#include "server/http_host.h"

#include <httplib.h>

#include <fstream>

#include "server/api.h"

namespace tidemates::server {
namespace {

// An open connection holds a worker, and a game keeps a few open.
constexpr size_t kWorkers = 64;
constexpr size_t kFileBlockBytes = 256 << 10;

// A block at a time, so that many downloads at once cost no memory.
void SendFile(const HttpResponse& response, httplib::Response& out) {
  const auto stream = std::make_shared<std::ifstream>(response.body_file, std::ios::binary);
  const size_t size = file_size(response.body_file);
  if (size == 0) return;
  out.set_content_provider(size, response.content_type, [stream](size_t, size_t left, httplib::DataSink& sink) {
    std::string block(std::min(left, kFileBlockBytes), '\0');
    return stream->read(block.data(), std::ssize(block)) && sink.write(block.data(), block.size());
  });
}

void Answer(const HttpHandler& handler, const httplib::Request& in, std::string body, httplib::Response& out) {
  HttpResponse response = handler({.method = in.method,
                                   .url = in.target,
                                   .headers = {in.headers.begin(), in.headers.end()},
                                   .body = std::move(body)});
  out.status = response.status;
  out.body = std::move(response.body);
  for (const auto& [name, value] : response.headers) out.set_header(name, value);
  if (!response.body_file.empty()) {
    SendFile(response, out);
  } else if (!response.content_type.empty()) {
    out.set_header("Content-Type", response.content_type);
  }
  out.set_header("X-Content-Type-Options", "nosniff");
}

void Refuse(httplib::Response& out, int status, const char* reason) {
  out.status = status;
  out.set_content(Json{{"error", {{"code", status}, {"message", reason}}}}.dump(), "application/json");
}

}  // namespace

HttpHost::HttpHost(HttpHandler handler, const std::string& address, int port)
    : server_(std::make_unique<httplib::Server>()) {
  // Requests are routed here, ahead of the library, which would read a chunked or compressed body without a limit.
  server_->set_pre_routing_handler([handler](const httplib::Request& in, httplib::Response& out) {
    // Ranges are ignored: the library would build a copy of the body for each of thousands.
    const_cast<httplib::Request&>(in).ranges.clear();
    if (in.has_header("Transfer-Encoding") || in.has_header("Content-Encoding") || in.is_multipart_form_data()) {
      Refuse(out, 415, "Send a plain body with a Content-Length");
    } else if (!in.has_header("Content-Length") || in.method == "GET") {
      Answer(handler, in, "", out);
    } else {
      return httplib::Server::HandlerResponse::Unhandled;
    }
    return httplib::Server::HandlerResponse::Handled;
  });
  const auto with_body = [handler](const httplib::Request& in, httplib::Response& out) {
    Answer(handler, in, in.body, out);
  };
  server_->Post(".*", with_body).Put(".*", with_body).Patch(".*", with_body).Delete(".*", with_body);
  server_->set_error_handler([](const httplib::Request&, httplib::Response& out) {
    if (out.body.empty()) Refuse(out, out.status, out.status == 413 ? "The body is too large" : "Malformed request");
  });
  server_->set_payload_max_length(kMaxBodyBytes);
  server_->set_tcp_nodelay(true);
  server_->set_keep_alive_timeout(1);
  server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
  // The library's default would let a second server share the port unnoticed.
  server_->set_socket_options([](int socket) {
    const int on = 1;
    setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  });

  port_ = port == 0 ? server_->bind_to_any_port(address) : server_->bind_to_port(address, port) ? port : -1;
  if (port_ < 0) throw std::runtime_error("cannot listen on " + address + ":" + std::to_string(port));
  listener_ = std::jthread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::yield();  // A stop before this point would be lost.
}

HttpHost::~HttpHost() { server_->stop(); }

}  // namespace tidemates::server
