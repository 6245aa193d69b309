// What the browser reads pages, style sheets and images from: files
// ("file://" or a plain path), web servers ("http://", "https://"), the
// resources of this program's modules ("res://<module file>/<name or
// number>") and the empty page "about:blank". Everything but the web is
// read at once here; web servers answer in the background through
// CHTMLDownloads. Every read is bounded in size (and a web one in time).
#pragma once

#include "HTMLView.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct HTMLRequest
{
    std::string url;
    std::vector<std::uint8_t> postData; // empty: a GET
    std::string headers;                // "Name: value" lines
};

struct HTMLResponse
{
    bool bOk = false;
    // The HTTP status of a refusal, else INET_E_RESOURCE_NOT_FOUND.
    unsigned long nError = 0;
    std::string finalUrl; // after redirections
    std::string contentType;
    std::string body;
};

// No page, sheet or image the browser reads may be larger.
constexpr std::size_t kHTMLMaxBody = 32u << 20;

// A file, a resource or about:, read now. A web address is not found here.
HTMLResponse FetchURL(const HTMLRequest& request);
// What a read that failed answers; nError for a refusal is its status.
HTMLResponse NotFound(const std::string& url, unsigned long nError = INET_E_RESOURCE_NOT_FOUND);
// An "http://" or "https://" address.
bool IsWebURL(const std::string& url);

// An address made whole: a relative reference taken against base, a plain
// path turned into a "file://" address; empty when there is nothing to go to.
std::string ResolveURL(const std::string& base, const std::string& reference);
// The address without its "#fragment".
std::string StripFragment(const std::string& url);
// The fragment after "#", empty when none.
std::string FragmentOf(const std::string& url);
// "file://" address of an absolute path, with the characters an address
// cannot hold escaped.
std::string FileURLOfPath(const std::string& path);
