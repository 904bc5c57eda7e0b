# A local HTTPS stand-in for the Gemini generateContent service, for tests. The API key picks the
# answer; each request (path, headers with lower-case names, body) and the answer to it is written as one
# JSON line to a log before answering.
import http.server, https_stub, json, sys, time
cert, key, log = sys.argv[1:4]

def candidate(text):
    return {'candidates': [{'content': {'parts': [{'text': text}], 'role': 'model'}, 'finishReason': 'STOP'}]}

FACTUUR = {
    'factuurnr': 'GM-2024-7', 'datum': '05-03-2024', 'leverancier': '  Acme Trade  ',
    'subtotaal': 100.0, 'btw': 21.0, 'totaal': 121.0,
    'regels': [
        {'omschrijving': 'Schroeven', 'aantal': 4, 'prijs_excl': 12.5, 'btw_pct': 21},
        {'omschrijving': 'Bezorging', 'aantal': 1.0, 'prijs_excl': 0, 'btw_pct': 21},
        {'omschrijving': 'Handboek', 'aantal': 1, 'prijs_excl': 50.0, 'btw_pct': 9},
    ],
}
NUL = {'factuurnr': 'EU-1', 'subtotaal': 100, 'btw': 0, 'totaal': 100, 'regels': []}
FOUT_400 = json.dumps({'error': {'code': 400, 'message': 'API key not valid. Please pass a valid API key. '
                                 + 'Sleutel 🔑 ongeldig; ' * 12, 'status': 'INVALID_ARGUMENT'}},
                      ensure_ascii=False)
ANSWERS = {
    'goed': (200, json.dumps(candidate(json.dumps(FACTUUR)))),
    'fenced': (200, json.dumps(candidate('```json\n' + json.dumps(FACTUUR, indent=2) + '\n```'))),
    'nul': (200, json.dumps(candidate(json.dumps(NUL)))),
    'leeg': (200, json.dumps(candidate(json.dumps({'totaal': 0, 'regels': []})))),
    'http400': (400, FOUT_400),
    'geen_candidates': (200, json.dumps({'promptFeedback': {'blockReason': 'OTHER'}})),
    'geen_json': (200, json.dumps(candidate('Hier is de factuur: totaal 121 euro.'))),
    'komma': (200, json.dumps(candidate(json.dumps(dict(FACTUUR, totaal='121,00'))))),
    'reus': (200, json.dumps(candidate(json.dumps(dict(FACTUUR, subtotaal=1e308, totaal=1e308, regels=[
        {'omschrijving': 'Alles', 'aantal': 1e308, 'prijs_excl': 1e308, 'btw_pct': 21}]))))),
}

class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    def log_message(self, *args):
        pass
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', 0))).decode('utf-8')
        scenario = self.headers.get('x-goog-api-key', '')
        status, text = ANSWERS.get(scenario, ANSWERS['goed'])
        https_stub.log_request(log, {'path': self.path, 'headers': {k.lower(): v for k, v in self.headers.items()},
                                      'body': body, 'answer': text})
        if scenario == 'druppel':  # a server that keeps talking, one byte a second
            self.send_response(200)
            self.send_header('Content-Type', 'application/json')
            self.send_header('Content-Length', '1000')
            self.end_headers()
            try:
                for _ in range(120):
                    self.wfile.write(b' ')
                    self.wfile.flush()
                    time.sleep(1)
            except OSError:
                pass
            return
        data = text.encode('utf-8')
        self.send_response(status)
        self.send_header('Content-Type', 'application/json; charset=UTF-8')
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data)

https_stub.serve(Handler, cert, key)
