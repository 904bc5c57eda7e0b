# What the local HTTPS stand-ins share: a threaded server on 127.0.0.1 with the test certificate, the
# port it got printed as the first line, and one JSON line a request in the log.
import http.server, json, ssl

def log_request(log, entry):
    with open(log, 'a') as f:
        f.write(json.dumps(entry) + '\n')

def serve(handler, cert, key):
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
    server.daemon_threads = True
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(cert, key)
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()
