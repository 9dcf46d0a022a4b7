#pragma once
// The stand-in's loopback store as the billing tests need it: orders, their
// state (set by the test) and the page's pay/cancel form, served on a thread
// of its own; the client stays on the test's thread.
#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/Polling.h"

namespace testnet {

class LoopbackStore {
public:
    LoopbackStore() {
        server_.Post("/store/orders", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_);
            // Emptied first, so the fields are those of the latest order alone; if a parameter is
            // repeated, its last value stays.
            orderFields_ = {};
            for (const auto& [k, v] : req.params) orderFields_[k] = v;
            ++orders_;
            // Unless the test has set an answer, each order gets the id `o17` and a page address
            // that leads back to this server's pay route.
            res.set_content(orderAnswer_.empty() ? R"({"order":"o17","page":")" + url("/store/pay/o17") + R"("})"
                                                 : orderAnswer_,
                            "application/json");
        });
        server_.Get(R"(/store/orders/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_);
            asked_.push_back(req.matches[1]);
            res.set_content(stateAnswer_, "application/json");
        });
        server_.Post(R"(/store/pay/([^/]+))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(m_);
            payForms_.push_back(std::string(req.matches[1]) + ":" + req.get_param_value("action"));
            res.set_content("<p>done</p>", "text/html");
        });
        server_.set_read_timeout(polling::HANG_GUARD.count(), 0);
        // Binding before the thread starts means the port is known by the time `url()` is needed.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LoopbackStore() {
        server_.stop();
        // The thread uses the members, so it has to end before they are destroyed; destroying a
        // joinable `std::thread` would also terminate the process.
        thread_.join();
    }
    // Takes no lock: the order handler calls it while holding `m_`, which is not recursive, and
    // the port stays unchanged after construction.
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    void setState(const std::string& json) {
        std::lock_guard lock(m_);
        stateAnswer_ = json;
    }
    void setOrderAnswer(const std::string& json) {
        std::lock_guard lock(m_);
        orderAnswer_ = json;
    }
    std::map<std::string, std::string> orderFields() {
        std::lock_guard lock(m_);
        return orderFields_;
    }
    std::vector<std::string> asked() {
        std::lock_guard lock(m_);
        return asked_;
    }
    std::vector<std::string> payForms() {
        std::lock_guard lock(m_);
        return payForms_;
    }
    int orders() {
        std::lock_guard lock(m_);
        return orders_;
    }

private:
    httplib::Server server_;
    std::mutex m_;
    std::string orderAnswer_, stateAnswer_ = R"({"state":"pending"})";
    std::map<std::string, std::string> orderFields_;
    std::vector<std::string> asked_, payForms_;
    int orders_ = 0;
    int port_ = 0;
    std::thread thread_;
};

} // namespace testnet
