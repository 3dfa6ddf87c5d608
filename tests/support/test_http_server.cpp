/*
 * Runs a cpp-httplib server on loopback so that tests can script its answers and later read what
 * it was asked. Requests pass through one handler, which records them, takes the answer from a
 * script, the fallback or a 404, tells the observer and only then writes the response. Scripts,
 * callbacks, recorded requests and the stopping flag are shared by test and server threads under
 * one mutex, and callbacks are copied out and run with it released. start() binds before it
 * launches the listening thread; stop() wakes delayed replies before it joins that thread. Canned
 * replies, a self-signed certificate and a port that refuses connections complete the set.
 */
#include "support/test_http_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace velmor::testing {

namespace {

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has.
bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // tolower is undefined for negative values, so bytes above 127 must be cast first.
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Copies the bytes out, since the pointer belongs to the BIO and dies with it; call this before
// BIO_free.
std::string bio_text(BIO* bio) {
  char* data = nullptr;
  long length = BIO_get_mem_data(bio, &data);
  return std::string(data, static_cast<size_t>(length));
}

// `value` uses OpenSSL's configuration syntax, e.g. "critical,CA:TRUE"; text it cannot parse
// throws.
void add_extension(X509* certificate, int nid, const std::string& value) {
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  // The certificate is both issuer and subject here, as it signs itself.
  X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
  if (!extension) throw std::runtime_error("bad certificate extension " + value);
  // -1 appends. The certificate stores its own copy, so this one is freed below.
  X509_add_ext(certificate, extension, -1);
  X509_EXTENSION_free(extension);
}

}  // namespace

// ------------------------------------------------------------------ replies

HttpReply HttpReply::json(int status, std::string body) {
  HttpReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

HttpReply HttpReply::redirect(const std::string& location, int status) {
  HttpReply reply;
  reply.status = status;
  reply.body = "{\"moved\":true}";
  reply.headers.emplace_back("Location", location);
  return reply;
}

HttpReply HttpReply::html_page(int status) {
  HttpReply reply;
  reply.status = status;
  reply.content_type = "text/html; charset=utf-8";
  reply.body = "<!doctype html><html><body><h1>Bad Gateway</h1></body></html>";
  return reply;
}

// The frame takes 8 + 2 characters, so 1000 bytes means 990 of padding. For 10 or fewer the
// padding is empty and the body is 10 bytes; comparing before subtracting keeps the unsigned size
// from wrapping.
HttpReply HttpReply::oversized(size_t bytes, bool chunked) {
  HttpReply reply;
  const std::string head = "{\"pad\":\"";
  const std::string tail = "\"}";
  size_t fill = bytes > head.size() + tail.size() ? bytes - head.size() - tail.size() : 0;
  reply.body = head + std::string(fill, 'x') + tail;
  reply.chunked = chunked;
  return reply;
}

// Valid JSON with status 200, so only a client that checks the top-level type notices it.
HttpReply HttpReply::non_object_json() { return json(200, "[1,2,3]"); }

HttpReply HttpReply::unauthorized() { return json(401, "{\"error\":\"unauthorized\"}"); }

std::string RecordedRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (same_name(key, name)) return value;
  }
  return {};
}

// Tells an absent header from an empty one, which header() returns alike as "".
bool RecordedRequest::has_header(std::string_view name) const {
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& h) { return same_name(h.first, name); });
}

// ------------------------------------------------------------------ certificate

TestCertificate TestCertificate::self_signed(const std::string& subject_alt_names) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* certificate = X509_new();
  if (!key || !certificate) throw std::runtime_error("cannot make a test certificate");
  // The field counts from zero: 2 means X.509 version 3, which extensions require.
  X509_set_version(certificate, 2);
  unsigned char serial[8];
  // Certificates from here share one issuer name, so a random serial tells them apart.
  RAND_bytes(serial, sizeof serial);
  BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
  BN_free(number);
  // Valid from an hour ago, so a small clock difference does no harm, until 24 hours from now.
  X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Velmor test server"), -1, -1,
                             0);
  // The name is copied, so its entry must be added before this line.
  X509_set_issuer_name(certificate, name);
  // CA:TRUE and keyCertSign let a client take this same certificate as its authority.
  add_extension(certificate, NID_basic_constraints, "critical,CA:TRUE");
  add_extension(certificate, NID_key_usage, "critical,digitalSignature,keyCertSign");
  add_extension(certificate, NID_subject_alt_name, subject_alt_names);
  // Signed last, because the signature covers everything set above.
  X509_sign(certificate, key, EVP_sha256());

  TestCertificate out;
  BIO* cert_bio = BIO_new(BIO_s_mem());
  PEM_write_bio_X509(cert_bio, certificate);
  out.certificate_pem = bio_text(cert_bio);
  BIO_free(cert_bio);
  BIO* key_bio = BIO_new(BIO_s_mem());
  // Written without a cipher, so the server's constructor can read the key without a passphrase.
  PEM_write_bio_PrivateKey(key_bio, key, nullptr, nullptr, 0, nullptr, nullptr);
  out.key_pem = bio_text(key_bio);
  BIO_free(key_bio);
  X509_free(certificate);
  EVP_PKEY_free(key);
  return out;
}

// ------------------------------------------------------------------ server

struct TestHttpServer::Impl {
  std::unique_ptr<httplib::Server> server;
  bool tls = false;
  // 0 before start(), -1 after a failed bind.
  int port = 0;
  std::thread thread;

  // Guards the members below it. The server, TLS flag and port are set before the listening thread
  // starts.
  mutable std::mutex mutex;
  std::condition_variable stopping_changed;
  bool stopping = false;
  std::map<std::string, std::vector<HttpReply>> scripts;  // "METHOD path"
  // Replies handed out so far per script; it may run past the end of the list, and pick() clamps
  // it.
  std::map<std::string, size_t> script_next;
  std::function<HttpReply(const RecordedRequest&)> fallback;
  std::function<void(const RecordedRequest&, const HttpReply&)> observer;
  bool keep_requests = true;
  std::vector<RecordedRequest> requests;

  HttpReply choose(const RecordedRequest& request) {
    HttpReply reply = pick(request);
    // Copied under the lock and called outside it, so an observer may call this server's own
    // methods without deadlocking on the non-recursive mutex.
    std::function<void(const RecordedRequest&, const HttpReply&)> observer_copy;
    {
      std::lock_guard<std::mutex> lock(mutex);
      observer_copy = observer;
    }
    if (observer_copy) observer_copy(request, reply);
    return reply;
  }

  // Records first, then chooses. With replies A and B scripted, the requests get index 0, 1, then
  // min(2, 1) = 1: A, B, B and so on.
  HttpReply pick(const RecordedRequest& request) {
    std::function<HttpReply(const RecordedRequest&)> fallback_copy;
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (keep_requests) requests.push_back(request);
      auto it = scripts.find(request.method + " " + request.path);
      // An empty sequence counts as no script, which also keeps size() - 1 from wrapping.
      if (it != scripts.end() && !it->second.empty()) {
        size_t& next = script_next[it->first];
        HttpReply reply = it->second[std::min(next, it->second.size() - 1)];
        ++next;
        return reply;
      }
      fallback_copy = fallback;
    }
    if (fallback_copy) return fallback_copy(request);
    return HttpReply::json(404, "{\"error\":\"not_found\"}");
  }

  void handle(const httplib::Request& in, httplib::Response& out) {
    RecordedRequest request;
    request.method = in.method;
    request.path = in.path;
    request.target = in.target;
    request.body = in.body;
    for (const auto& [key, value] : in.headers) request.headers.emplace_back(key, value);
    HttpReply reply = choose(request);
    // Waiting on the condition variable releases the mutex, so other requests go on, and lets
    // stop() end the delay early.
    if (reply.delay_ms > 0) {
      std::unique_lock<std::mutex> lock(mutex);
      stopping_changed.wait_for(lock, std::chrono::milliseconds(reply.delay_ms),
                                [this] { return stopping; });
    }
    out.status = reply.status;
    for (const auto& [key, value] : reply.headers) out.set_header(key, value);
    if (reply.chunked) {
      // httplib calls the provider after this function has returned, so the body needs shared
      // ownership to outlive `reply`.
      auto body = std::make_shared<std::string>(std::move(reply.body));
      out.set_chunked_content_provider(reply.content_type,
                                       [body](size_t offset, httplib::DataSink& sink) {
                                         if (offset >= body->size()) {
                                           sink.done();
                                           return true;
                                         }
                                         // A body of 2500 bytes goes out as 1024, 1024 and 452.
                                         size_t n = std::min<size_t>(1024, body->size() - offset);
                                         return sink.write(body->data() + offset, n);
                                       });
    } else {
      out.set_content(reply.body, reply.content_type);
    }
  }
};

TestHttpServer::TestHttpServer() : _impl(std::make_unique<Impl>()) {
  _impl->server = std::make_unique<httplib::Server>();
}

TestHttpServer::TestHttpServer(const TestCertificate& certificate)
    : _impl(std::make_unique<Impl>()) {
  // These BIOs read the strings in place without copying them.
  BIO* cert_bio = BIO_new_mem_buf(certificate.certificate_pem.data(),
                                  static_cast<int>(certificate.certificate_pem.size()));
  BIO* key_bio =
      BIO_new_mem_buf(certificate.key_pem.data(), static_cast<int>(certificate.key_pem.size()));
  X509* cert = PEM_read_bio_X509(cert_bio, nullptr, nullptr, nullptr);
  EVP_PKEY* key = PEM_read_bio_PrivateKey(key_bio, nullptr, nullptr, nullptr);
  BIO_free(cert_bio);
  BIO_free(key_bio);
  if (!cert || !key) throw std::runtime_error("unreadable test certificate");
  _impl->server = std::make_unique<httplib::SSLServer>(cert, key);
  // The TLS context holds its own references, so ours are released.
  X509_free(cert);
  EVP_PKEY_free(key);
  _impl->tls = true;
}

// The handlers use a raw pointer to Impl, so the thread must be joined before Impl is destroyed.
TestHttpServer::~TestHttpServer() { stop(); }

bool TestHttpServer::start(int port) {
  Impl* impl = _impl.get();
  auto handler = [impl](const httplib::Request& in, httplib::Response& out) {
    impl->handle(in, out);
  };
  auto& server = *impl->server;
  server.Get(".*", handler);
  server.Post(".*", handler);
  server.Patch(".*", handler);
  server.Put(".*", handler);
  server.Delete(".*", handler);
  // One request per connection, so stopping never waits on an idle keep-alive.
  server.set_keep_alive_max_count(1);
  server.set_read_timeout(5, 0);
  // The two binds report differently, one a bool and one a port; both end up as a port, or -1 on
  // failure.
  if (port > 0) {
    impl->port = server.bind_to_port("127.0.0.1", port) ? port : -1;
  } else {
    impl->port = server.bind_to_any_port("127.0.0.1");
  }
  if (impl->port <= 0) return false;
  impl->thread = std::thread([impl] { impl->server->listen_after_bind(); });
  // Connections queue from the bind on; waiting for the accept loop keeps stop() from racing it.
  for (int i = 0; i < 2000 && !server.is_running(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// After the join the thread is no longer joinable, so calling this again, as the destructor does,
// returns at once.
void TestHttpServer::stop() {
  if (!_impl->thread.joinable()) return;
  {
    // Set under the mutex, so a handler about to wait cannot miss the wake-up.
    std::lock_guard<std::mutex> lock(_impl->mutex);
    _impl->stopping = true;
  }
  _impl->stopping_changed.notify_all();
  _impl->server->stop();
  _impl->thread.join();
}

int TestHttpServer::port() const { return _impl->port; }

std::string TestHttpServer::base_url() const {
  return std::string(_impl->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port());
}

// A sequence of one, so the reply repeats for every request.
void TestHttpServer::reply(const std::string& method, const std::string& path, HttpReply reply) {
  reply_sequence(method, path, {std::move(reply)});
}

void TestHttpServer::reply_sequence(const std::string& method, const std::string& path,
                                    std::vector<HttpReply> replies) {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  _impl->scripts[method + " " + path] = std::move(replies);
  // A new script starts at its first reply, even if the old one was partly used.
  _impl->script_next.erase(method + " " + path);
}

void TestHttpServer::clear_reply(const std::string& method, const std::string& path) {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  _impl->scripts.erase(method + " " + path);
  _impl->script_next.erase(method + " " + path);
}

void TestHttpServer::set_fallback(std::function<HttpReply(const RecordedRequest&)> fallback) {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  _impl->fallback = std::move(fallback);
}

void TestHttpServer::set_observer(
    std::function<void(const RecordedRequest&, const HttpReply&)> observer) {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  _impl->observer = std::move(observer);
}

void TestHttpServer::set_keep_requests(bool keep) {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  _impl->keep_requests = keep;
}

// Returns a copy, so the caller can walk it while server threads keep recording.
std::vector<RecordedRequest> TestHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  return _impl->requests;
}

size_t TestHttpServer::request_count() const {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  return _impl->requests.size();
}

void TestHttpServer::clear_requests() {
  std::lock_guard<std::mutex> lock(_impl->mutex);
  _impl->requests.clear();
}

// ------------------------------------------------------------------ refused port

RefusedPort::RefusedPort() {
  _socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick; getsockname then reads the choice. The socket stays open without
  // listen(), which holds the port while connections to it are refused.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (_socket < 0 || ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("cannot reserve a loopback port");
  }
  _port = ntohs(address.sin_port);
}

RefusedPort::~RefusedPort() {
  if (_socket >= 0) ::close(_socket);
}

std::string RefusedPort::url(const std::string& target) const {
  return "http://127.0.0.1:" + std::to_string(_port) + target;
}

}  // namespace velmor::testing
