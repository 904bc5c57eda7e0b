#pragma once
#include "support/https_stub.h"

// The local HTTPS stand-in for the Gemini service (gemini_stub.py). The API key picks its answer:
// "goed", "fenced", "nul", "leeg", "http400", "geen_candidates", "geen_json", "komma", "druppel" (one
// byte a second); any other key gets "goed".
class GeminiServer : public HttpsStub {
public:
    GeminiServer();
    static QString path(); // the service's request path, also the stub's
};
