#include "HTMLFetch.h"

#include "HTMLView.h"
#include "ResourceRegistry.h"
#include "WinModule.h"
#include "WinResource.h"

#include <litehtml/url.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{
bool StartsWith(const std::string& text, const char* pszPrefix)
{
    const std::string prefix(pszPrefix);
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

std::string PercentDecoded(const std::string& text)
{
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] == '%' && i + 2 < text.size() &&
            std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2])))
        {
            decoded += static_cast<char>(std::strtol(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        }
        else
            decoded += text[i];
    }
    return decoded;
}

HTMLResponse Found(std::string url, std::string body, std::string contentType = {})
{
    HTMLResponse response;
    response.bOk = true;
    response.finalUrl = std::move(url);
    response.body = std::move(body);
    response.contentType = std::move(contentType);
    return response;
}

HTMLResponse FetchFile(const std::string& url)
{
    std::string path = url.substr(std::string("file://").size());
    // "file://localhost/..." names the same file as "file:///...".
    if (StartsWith(path, "localhost/"))
        path.erase(0, std::string("localhost").size());
    path = PercentDecoded(StripFragment(path));
    const std::size_t nQuery = path.find('?');
    if (nQuery != std::string::npos)
        path.erase(nQuery);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return NotFound(url);
    std::string body;
    char buffer[65536];
    while (file.read(buffer, sizeof(buffer)) || file.gcount() > 0)
    {
        body.append(buffer, static_cast<std::size_t>(file.gcount()));
        if (body.size() > kHTMLMaxBody)
            return NotFound(url);
    }
    if (file.bad())
        return NotFound(url);
    return Found(url, std::move(body));
}

// "res://<module file>/<name or number>" of a module with resources.
HTMLResponse FetchResource(const std::string& url)
{
    const std::string rest = PercentDecoded(url.substr(std::string("res://").size()));
    const std::size_t nSlash = rest.rfind('/');
    if (nSlash == std::string::npos || nSlash + 1 >= rest.size())
        return NotFound(url);
    const std::string module = rest.substr(0, nSlash);
    const std::string name = rest.substr(nSlash + 1);
    const bool bNumber = name.find_first_not_of("0123456789") == std::string::npos;
    const LPCSTR lpName = bNumber ? MAKEINTRESOURCE(std::atoi(name.c_str())) : name.c_str();
    for (const HMODULE hModule : GetResourceModules())
    {
        char szFile[MAX_PATH] = {};
        if (GetModuleFileNameA(hModule, szFile, sizeof(szFile)) == 0 || module != szFile)
            continue;
        const std::span<const BYTE> bytes = FindResourceBytes(hModule, RT_HTML, lpName);
        if (!bytes.empty())
            return Found(url, std::string(bytes.begin(), bytes.end()), "text/html");
    }
    return NotFound(url);
}
} // namespace

HTMLResponse FetchURL(const HTMLRequest& request)
{
    if (StartsWith(request.url, "about:"))
        return Found(request.url, "", "text/html");
    if (StartsWith(request.url, "file://"))
        return FetchFile(request.url);
    if (StartsWith(request.url, "res://"))
        return FetchResource(request.url);
    return NotFound(request.url);
}

HTMLResponse NotFound(const std::string& url, unsigned long nError)
{
    HTMLResponse response;
    response.nError = nError;
    response.finalUrl = url;
    return response;
}

bool IsWebURL(const std::string& url)
{
    return StartsWith(url, "http://") || StartsWith(url, "https://");
}

std::string FileURLOfPath(const std::string& path)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char ch : path)
    {
        const auto by = static_cast<unsigned char>(ch);
        if (by <= ' ' || by == '%' || by == '#' || by == '?' || by >= 0x7F)
        {
            url += '%';
            url += kHex[by >> 4];
            url += kHex[by & 0xF];
        }
        else
            url += ch;
    }
    return url;
}

std::string ResolveURL(const std::string& base, const std::string& reference)
{
    std::string trimmed = reference;
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front())))
        trimmed.erase(trimmed.begin());
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
        trimmed.pop_back();
    if (trimmed.empty())
        return base;
    const litehtml::url ref(trimmed);
    if (ref.has_scheme())
        return trimmed;
    // With no page to be relative to, a reference is a path.
    if (base.empty() || StartsWith(base, "about:"))
        return FileURLOfPath(std::filesystem::absolute(trimmed).lexically_normal().string());
    std::string resolved = litehtml::resolve(litehtml::url(base), ref).string();
    // The engine drops the empty host of a file address.
    if (StartsWith(resolved, "file:/") && !StartsWith(resolved, "file://"))
        resolved.insert(std::string("file:").size(), "//");
    return resolved;
}

std::string StripFragment(const std::string& url)
{
    return url.substr(0, url.find('#'));
}

std::string FragmentOf(const std::string& url)
{
    const std::size_t nHash = url.find('#');
    return nHash == std::string::npos ? std::string() : url.substr(nHash + 1);
}
