/*
 * Turns a text into a mail to the support address by handing a link to the system's opener.
 * OpenSupportMail gets the link from MailToLink, which encodes subject and body with PercentEncode
 * but puts the address in as it stands, and it falls back to a message box when the opener fails.
 */
#include "dialog/mail_link.h"

#include "platform/framework/framework.h"

#ifndef GRAFUNA_SUPPORT_ADDRESS
#error "GRAFUNA_SUPPORT_ADDRESS is set by the build"
#endif

namespace frmGrafuna_ListView {

using namespace platform;

std::string_view SupportAddress() { return GRAFUNA_SUPPORT_ADDRESS; }

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    // Plain char may be signed; without the cast a byte of 0x80 or above could turn negative, and
    // the shift below would index outside kHex.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      encoded += c;
    } else {
      encoded += '%';
      // High half first: "&" is 0x26 and becomes "%26".
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xF];
    }
  }
  return encoded;
}

std::string MailToLink(std::string_view address, std::string_view subject, std::string_view body) {
  return "mailto:" + std::string(address) + "?subject=" + PercentEncode(subject) +
         "&body=" + PercentEncode(body);
}

bool OpenSupportMail(std::string_view body) {
  const auto services = UserServices();
  if (services->ShellOpen(MailToLink(SupportAddress(), kMailSubject, body))) return true;
  services->MsgBox("Auto method failed.", msgbox::OKOnly, "");
  return false;
}

}  // namespace frmGrafuna_ListView
