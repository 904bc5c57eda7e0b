#include "support/gemini_server.h"

GeminiServer::GeminiServer()
    : HttpsStub(QStringLiteral("gemini_stub.py"), QStringLiteral("gemini"), path()) {}

QString GeminiServer::path() {
    return QStringLiteral("/v1/models/gemini-2.5-flash:generateContent");
}
