# A local HTTPS stand-in for the VIES service, for tests. It answers by the VAT number asked and
# writes each request (path, headers, body) as one JSON line to a log.
import http.server, https_stub, json, re, sys, time
cert, key, log = sys.argv[1:4]
NS = 'urn:ec.europa.eu:taxud:vies:services:checkVat:types'
def envelope(inner):
    return ('<?xml version="1.0" encoding="UTF-8"?><env:Envelope '
            'xmlns:env="http://schemas.xmlsoap.org/soap/envelope/"><env:Header/><env:Body>'
            + inner + '</env:Body></env:Envelope>')
def response(children):
    return envelope('<ns2:checkVatResponse xmlns:ns2="%s"><ns2:countryCode>NL</ns2:countryCode>'
                    '<ns2:requestDate>2024-06-15+02:00</ns2:requestDate>%s</ns2:checkVatResponse>' % (NS, children))
ANSWERS = {
    '111': (200, response('<ns2:valid>true</ns2:valid><ns2:name>VOORBEELD B.V.</ns2:name>'
                          '<ns2:address>\nSTRAAT 1&#13;\n1234 AB PLAATS\n</ns2:address>')),
    '222': (200, response('<ns2:valid>true</ns2:valid><ns2:name>ZONDER ADRES</ns2:name>')),
    '333': (200, response('<ns2:valid>false</ns2:valid><ns2:name>---</ns2:name><ns2:address>---</ns2:address>')),
    '500': (500, envelope('<env:Fault><faultcode>env:Server</faultcode><faultstring>INVALID_INPUT</faultstring>'
                          '</env:Fault>')),
    '666': (200, 'Service tijdelijk niet beschikbaar'),
    '777': (200, envelope('<other xmlns="urn:other"/>')),
}
class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    def log_message(self, *args):
        pass
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get('Content-Length', 0))).decode('utf-8')
        https_stub.log_request(log, {'path': self.path, 'content_type': self.headers.get('Content-Type'),
                                      'soapaction': self.headers.get('SOAPAction'), 'body': body})
        m = re.search(r'vatNumber>([^<]*)<', body)
        number = m.group(1) if m else ''
        if number == 'HANG':
            time.sleep(30)
            return
        status, text = ANSWERS.get(number, (200, response('<ns2:valid>false</ns2:valid>')))
        data = text.encode('utf-8')
        self.send_response(status)
        self.send_header('Content-Type', 'text/xml; charset=UTF-8')
        self.send_header('Content-Length', str(len(data)))
        self.end_headers()
        self.wfile.write(data)
https_stub.serve(Handler, cert, key)
