#pragma once

#include <filesystem>

#include "temp_folder.hpp"

namespace korvo::ssrf::testing {

// A self-signed certificate for img.test, cdn.test and 127.0.0.1 with its key, made with the
// openssl program in a fresh temporary folder that is removed again on destruction. The
// certificate doubles as the only trusted authority of the tests.
class TestCertificate {
public:
    TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    const std::filesystem::path& certificate() const { return certificate_; }
    const std::filesystem::path& private_key() const { return private_key_; }

private:
    test::TempFolder folder_{"ssrf-cert"};
    std::filesystem::path certificate_;
    std::filesystem::path private_key_;
};

}  // namespace korvo::ssrf::testing
