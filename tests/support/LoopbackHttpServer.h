#pragma once
// A small web server on 127.0.0.1 for the tests of the web request and what
// uses it: it listens on an ephemeral port, serves canned answers by path from
// its own thread (one thread per connection), records every request it got
// and stops when destroyed. With TLS it makes a fresh self-signed certificate
// for 127.0.0.1 and localhost at start and writes it as a PEM file, which
// the client is given as its trusted certificate file.
//
// Nothing here reaches beyond the machine.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct CannedAnswer {
    int status = 200;
    std::string reason = "OK";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    bool sendLength = true;  // false: no Content-Length, the closed connection ends the body
    bool stall = false;      // reads the request and never answers
};

struct RecordedRequest {
    std::string method;
    std::string target;  // path and query as sent
    std::string body;
};

class LoopbackHttpServer {
  public:
    explicit LoopbackHttpServer(bool tls = false) : m_tls(tls) {
        std::signal(SIGPIPE, SIG_IGN);  // a client that hangs up mid-answer must not end the test
        if (m_tls && !MakeTls()) return;
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        if (m_listen < 0) return;
        int yes = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listen, 16) != 0) {
            ::close(m_listen);
            m_listen = -1;
            return;
        }
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread([this] { AcceptLoop(); });
    }

    ~LoopbackHttpServer() {
        m_stopping = true;
        if (m_acceptor.joinable()) m_acceptor.join();
        for (std::thread& connection : m_connections)
            if (connection.joinable()) connection.join();
        if (m_listen >= 0) ::close(m_listen);
        if (m_context != nullptr) SSL_CTX_free(m_context);
        if (!m_certificatePath.empty()) {
            std::error_code ec;
            std::filesystem::remove(m_certificatePath, ec);
        }
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool running() const { return m_port != 0; }
    int port() const { return m_port; }
    // "http://127.0.0.1:<port><path>" (https with TLS); `host` may be "localhost".
    std::string Url(std::string_view path, std::string_view host = "127.0.0.1") const {
        return std::string(m_tls ? "https://" : "http://") + std::string(host) + ":" +
               std::to_string(m_port) + std::string(path);
    }
    // The self-signed certificate (TLS only), to be trusted by the client.
    const std::filesystem::path& certificatePath() const { return m_certificatePath; }

    // The answer for requests whose path (before any '?') is `path`; others get 404.
    void Answer(std::string path, CannedAnswer answer) {
        std::lock_guard lock(m_mutex);
        m_answers[std::move(path)] = std::move(answer);
    }
    std::vector<RecordedRequest> requests() const {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

  private:
    bool MakeTls() {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* certificate = X509_new();
        bool ok = key != nullptr && certificate != nullptr;
        if (ok) {
            ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
            X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
            X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
            X509_set_version(certificate, 2);
            X509_set_pubkey(certificate, key);
            X509_NAME* name = X509_get_subject_name(certificate);
            X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                       reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
            X509_set_issuer_name(certificate, name);
            X509V3_CTX extensions;
            X509V3_set_ctx_nodb(&extensions);
            X509V3_set_ctx(&extensions, certificate, certificate, nullptr, nullptr, 0);
            for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1"},
                                             std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
                X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &extensions, nid, value);
                ok = ok && extension != nullptr && X509_add_ext(certificate, extension, -1) == 1;
                X509_EXTENSION_free(extension);
            }
            ok = ok && X509_sign(certificate, key, EVP_sha256()) > 0;
        }
        if (ok) {
            m_context = SSL_CTX_new(TLS_server_method());
            ok = m_context != nullptr && SSL_CTX_use_certificate(m_context, certificate) == 1 &&
                 SSL_CTX_use_PrivateKey(m_context, key) == 1;
        }
        if (ok) {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "cornhole_loopback_cert_XXXXXX").string();
            const int fd = ::mkstemp(pattern.data());
            FILE* file = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
            ok = file != nullptr && PEM_write_X509(file, certificate) == 1;
            if (file != nullptr) std::fclose(file);
            if (fd >= 0) m_certificatePath = pattern;
        }
        X509_free(certificate);
        EVP_PKEY_free(key);
        return ok;
    }

    void AcceptLoop() {
        while (!m_stopping) {
            pollfd waiting{m_listen, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int client = ::accept(m_listen, nullptr, nullptr);
            if (client < 0) continue;
            m_connections.emplace_back([this, client] { Serve(client); });
        }
    }

    // One connection: TLS handshake when asked, one request, one answer.
    void Serve(int client) {
        SSL* tls = nullptr;
        if (m_tls) {
            tls = SSL_new(m_context);
            SSL_set_fd(tls, client);
            if (SSL_accept(tls) != 1) {
                SSL_free(tls);
                ::close(client);
                return;
            }
        }
        RecordedRequest request;
        std::string received;
        std::size_t headerEnd = std::string::npos;
        std::size_t contentLength = 0;
        while (!m_stopping) {
            if (headerEnd != std::string::npos && received.size() >= headerEnd + 4 + contentLength) break;
            if (!Readable(client, tls)) continue;
            char buffer[4096];
            const long n = tls != nullptr ? SSL_read(tls, buffer, sizeof buffer)
                                          : static_cast<long>(::recv(client, buffer, sizeof buffer, 0));
            if (n <= 0) break;
            received.append(buffer, static_cast<std::size_t>(n));
            if (headerEnd == std::string::npos &&
                (headerEnd = received.find("\r\n\r\n")) != std::string::npos) {
                const std::string head = received.substr(0, headerEnd);
                const auto space = head.find(' ');
                const auto space2 = head.find(' ', space + 1);
                request.method = head.substr(0, space);
                request.target = head.substr(space + 1, space2 - space - 1);
                const auto lengthAt = head.find("Content-Length: ");
                if (lengthAt != std::string::npos) contentLength = std::stoul(head.substr(lengthAt + 16));
            }
        }
        if (headerEnd != std::string::npos) {
            request.body = received.substr(headerEnd + 4);
            CannedAnswer answer{404, "Not Found", {}, "no such page", true, false};
            {
                std::lock_guard lock(m_mutex);
                m_requests.push_back(request);
                const std::string path = request.target.substr(0, request.target.find('?'));
                if (auto found = m_answers.find(path); found != m_answers.end()) answer = found->second;
            }
            if (answer.stall) {
                // Holds the connection open until the client gives up or the server stops.
                char sink[256];
                while (!m_stopping) {
                    if (!Readable(client, tls)) continue;
                    if (::recv(client, sink, sizeof sink, 0) <= 0) break;
                }
            } else {
                std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " + answer.reason + "\r\n";
                if (answer.sendLength)
                    head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
                for (const auto& [name, value] : answer.headers) head += name + ": " + value + "\r\n";
                head += "Connection: close\r\n\r\n";
                if (Send(client, tls, head)) Send(client, tls, answer.body);
            }
        }
        if (tls != nullptr) {
            SSL_shutdown(tls);
            SSL_free(tls);
        }
        ::close(client);
    }

    bool Readable(int client, SSL* tls) const {
        if (tls != nullptr && SSL_pending(tls) > 0) return true;
        pollfd waiting{client, POLLIN, 0};
        return ::poll(&waiting, 1, 20) > 0;
    }

    static bool Send(int client, SSL* tls, std::string_view bytes) {
        while (!bytes.empty()) {
            const std::size_t chunk = std::min<std::size_t>(bytes.size(), 64 * 1024);
            const long n = tls != nullptr
                               ? SSL_write(tls, bytes.data(), static_cast<int>(chunk))
                               : static_cast<long>(::send(client, bytes.data(), chunk, MSG_NOSIGNAL));
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }

    bool m_tls = false;
    SSL_CTX* m_context = nullptr;
    std::filesystem::path m_certificatePath;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    std::thread m_acceptor;
    std::vector<std::thread> m_connections;  // touched by the acceptor only, joined after it ends
    mutable std::mutex m_mutex;
    std::map<std::string, CannedAnswer> m_answers;
    std::vector<RecordedRequest> m_requests;
};

// Polls a request (anything with Poll() and isDone()) until it is done, the
// way a frame loop would; gives up after `safetySeconds` so a fault cannot
// hang the test program. True when it finished.
template <typename Request>
bool PollUntilDone(Request& request, double safetySeconds = 20.0) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(safetySeconds);
    while (!request.isDone()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        request.Poll();
        if (!request.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    request.Poll();  // the poll that reports completion
    return true;
}

}  // namespace testsupport
