#pragma once
// A CDDB server's CGI script for tests, on the loopback HTTP server: it decodes the form
// fields of each request (from the query of a GET or the body of a POST) and answers the
// reply set for the command, as raw reply text ("210 OK\r\n...\r\n.\r\n"). "stat" and
// "ver" have answers of a server at the chosen highest protocol level until replaced.

#include "testsupport/CLoopbackHttpServer.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class CFakeCddbCgi {
public:
    struct SCall {
        std::string method;
        std::string target;
        std::map<std::string, std::string> fields; // decoded: "cmd", "hello", "proto"
    };

    explicit CFakeCddbCgi(int maxProto = 6);

    unsigned short Port() const { return m_server.Port(); }

    // The reply to a command (its decoded "cmd" field).
    void SetReply(const std::string& command, std::string reply);
    // Every request answers this HTTP status (0: 200) and body.
    void SetHttpStatus(int status);
    // The calls served so far.
    std::vector<SCall> Calls();

    // A stat reply of a server at that highest level; without "posting" when told.
    static std::string StatReply(int maxProto, bool withPosting = true);
    // Decodes application/x-www-form-urlencoded text.
    static std::map<std::string, std::string> DecodeForm(const std::string& text);

private:
    std::vector<std::string> Respond(const SHttpTestRequest& request);

    std::mutex m_mutex;
    std::map<std::string, std::string> m_replies;
    int m_httpStatus = 0;
    std::vector<SCall> m_calls;
    CLoopbackHttpServer m_server; // last: stops before the rest goes
};
