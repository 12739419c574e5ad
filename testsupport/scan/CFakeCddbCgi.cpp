/*
 * Answers CDDB commands over loopback HTTP from a table of canned replies, and records what was
 * asked. The server calls Respond on its own thread while a test sets replies or reads the calls,
 * so the replies, the status and the call list are touched only under one mutex. A request is
 * decoded, recorded and then answered, so calls that get an error status or an unknown command are
 * listed too.
 */
#include "testsupport/scan/CFakeCddbCgi.h"

CFakeCddbCgi::CFakeCddbCgi(int maxProto)
    : m_server([this](const SHttpTestRequest& request) { return Respond(request); }, 1)
{
    std::lock_guard<std::mutex> lock(m_mutex); // the server's thread is running already
    m_replies["stat"] = StatReply(maxProto);
    m_replies["ver"] = "200 cddbd v1.5.2PL0 Copyright (c) test\r\n";
}

void CFakeCddbCgi::SetReply(const std::string& command, std::string reply)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_replies[command] = std::move(reply);
}

void CFakeCddbCgi::SetHttpStatus(int status)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_httpStatus = status;
}

std::vector<CFakeCddbCgi::SCall> CFakeCddbCgi::Calls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The caller gets a copy made under the lock, so it can look through it while the server goes
    // on recording.
    return m_calls;
}

std::string CFakeCddbCgi::StatReply(int maxProto, bool withPosting)
{
    std::string reply = "210 OK, status information follows (until terminating `.')\r\n"
                        "Server status:\r\n"
                        "    current proto: 1\r\n"
                        "    max proto: " + std::to_string(maxProto) + "\r\n"
                        "    interface: http\r\n"
                        "    gets: no\r\n"
                        "    puts: no\r\n"
                        "    updates: no\r\n";
    if (withPosting)
        reply += "    posting: no\r\n";
    return reply + "    validation: accepted\r\n"
                   "    quotes: yes\r\n"
                   "    current users: 1\r\n"
                   "    max users: 100\r\n"
                   "Database entries: 2\r\n"
                   "Database entries by category:\r\n"
                   "    rock: 2\r\n"
                   ".\r\n";
}

std::map<std::string, std::string> CFakeCddbCgi::DecodeForm(const std::string& text)
{
    std::map<std::string, std::string> fields;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        // Without another '&' the end is the text's size, so the last pair needs no special case.
        // For "cmd=a+b&proto=6" (15 characters) pos goes 0, 8, 16 and the loop ends.
        const std::size_t end = std::min(text.find('&', pos), text.size());
        const std::string pair = text.substr(pos, end - pos);
        const std::size_t eq = pair.find('=');
        std::string value;
        const std::string raw = eq == std::string::npos ? std::string() : pair.substr(eq + 1);
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '+') {
                value += ' ';
            } else if (raw[i] == '%' && i + 2 < raw.size()) {
                value += static_cast<char>(std::stoi(raw.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                value += raw[i];
            }
        }
        // Without '=' eq is npos, so the whole pair becomes the key, with an empty value. A
        // repeated key keeps its last value.
        if (!pair.empty())
            fields[pair.substr(0, eq)] = value;
        pos = end + 1;
    }
    return fields;
}

std::vector<std::string> CFakeCddbCgi::Respond(const SHttpTestRequest& request)
{
    SCall call;
    call.method = request.method;
    call.target = request.target;
    const std::size_t question = request.target.find('?');
    call.fields = DecodeForm(request.method == "POST" ? request.body
                             : question == std::string::npos ? std::string()
                                                             : request.target.substr(question + 1));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back(call);
    if (m_httpStatus && m_httpStatus != 200)
        return {CLoopbackHttpServer::Reply(m_httpStatus, "<html>no such script</html>")};
    // A request without "cmd" gains an empty one here, but only in the local call: the recorded
    // copy was made before.
    const auto it = m_replies.find(call.fields["cmd"]);
    return {CLoopbackHttpServer::Reply(200, it == m_replies.end() ? "500 Unrecognized command.\r\n" : it->second)};
}
