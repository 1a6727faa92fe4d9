#include "test_certificate.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace korvo::ssrf::testing {

TestCertificate::TestCertificate() {
    certificate_ = folder_ / "cert.pem";
    private_key_ = folder_ / "key.pem";
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=img.test"
        " -addext subjectAltName=DNS:img.test,DNS:cdn.test,IP:127.0.0.1"
        " -keyout '" + private_key_.string() + "' -out '" + certificate_.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl could not make the test certificate");
}

}  // namespace korvo::ssrf::testing
