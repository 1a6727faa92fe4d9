-- wrk script: POST the file named by KORVO_BENCH_BODY as JSON on every request.
local file = assert(io.open(os.getenv("KORVO_BENCH_BODY"), "rb"))
wrk.method = "POST"
wrk.body = file:read("*a")
file:close()
wrk.headers["Content-Type"] = "application/json"
