#pragma once
// Advertisement requests to the host. A process-wide single object; it keeps
// nothing the request needs, the host decides what to show.

// Advertisement kind passed unchanged to the host; every caller uses 1.
enum ADS_TYPE_INDEX { ADS_TYPE_DEFAULT = 1 };

class MessageAD {
public:
    static MessageAD* getInstance();
    // Asks the host for an advertisement of the given kind. Logs
    // "start show ad" when the host has the method, "show ad" otherwise.
    void openAD(int kind);

private:
    MessageAD() = default;
};
