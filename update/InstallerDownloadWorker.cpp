/*
 * Downloads an installer on a background thread and delivers the outcome to a pending callback.
 * The thread copies address, checksum and version from the service, streams the body into a .part
 * file, checks size and SHA-512 on disk, and only then gives the file its final name. While
 * running it reaches the service through a link that can be cut, so progress updates simply stop
 * when the service has let go. Failures and cancellations travel as result values, and once the
 * .part file is open they also delete it.
 */
#include "InstallerDownloadWorker.h"

#include "Sha512.h"
#include "UpdateService.h"

namespace xelto
{

InstallerDownloadWorker::InstallerDownloadWorker (UpdateService& owner)
    : juce::Thread ("XeltoUpdateDownloader"),
      settings (owner.getSettings()),
      link (owner)
{
}

InstallerDownloadWorker::~InstallerDownloadWorker()
{
    // The service waits for the thread, or leaves it to a reaper that does, before deleting it.
    jassert (! isThreadRunning());
}

void InstallerDownloadWorker::setCallback (std::function<void (InstallerDownloadResult)> callback)
{
    pendingCallback.set (std::move (callback));
}

void InstallerDownloadWorker::unlinkAsCancelled()
{
    // The link is cut first, so the service is already detached when the callback hears of the
    // cancellation.
    link.cut();
    pendingCallback.deliver (cancellation());
}

InstallerDownloadResult InstallerDownloadWorker::failure (const juce::String& message)
{
    InstallerDownloadResult result;
    result.errorMessage = message;
    return result;
}

InstallerDownloadResult InstallerDownloadWorker::cancellation()
{
    InstallerDownloadResult result;
    // Callers tell a cancellation from a failure by this flag, as success is false and a message
    // is set in both.
    result.cancelled = true;
    result.errorMessage = cancelledMessage;
    return result;
}

juce::String InstallerDownloadWorker::installerExtension (const juce::String& address)
{
    // Only the very end of the address counts: "setup.EXE" gives ".exe", while "setup.exe?x=1"
    // gives nothing and is not taken for an installer.
    for (auto* extension : { ".exe", ".dmg", ".pkg" })
        if (address.endsWithIgnoreCase (extension))
            return extension;

    return {};
}

juce::String InstallerDownloadWorker::installerFileName (const juce::String& version, int build, const juce::String& extension)
{
    // The version becomes part of a file name, so only digits and dots are kept, which also drops
    // path separators. Version "1.4.2-beta" with build 7 and ".dmg" ends in
    // "-Update-v1.4.2-b7.dmg"; a build below 1 is left out.
    auto v = version.retainCharacters ("0123456789.");

    if (v.isEmpty())
        v = "latest";

    const juce::String buildPart = build >= 1 ? "-b" + juce::String (build) : juce::String();
    return "Xelto-" + juce::String (UpdateService::productSlug) + "-Update-v" + v + buildPart + extension;
}

void InstallerDownloadWorker::run()
{
    const auto result = runDownload();
    // Ends the transfer before the result goes out, so no connection is open while the callback
    // runs.
    connection.close();
    postDownloadResult (result);
}

InstallerDownloadResult InstallerDownloadWorker::runDownload()
{
    juce::String address, expected, version;
    int build = 0;

    const bool linked = link.with ([&] (UpdateService& service)
        {
        // All four values are copied under one lock, so address and checksum belong together, and
        // the lock is not held during the download.
        const juce::ScopedLock lock (service.stateLock);
        address = service.directInstallerUrl.isNotEmpty() ? service.directInstallerUrl : service.downloadUrl;
        expected = service.directInstallerSha512.trim().toLowerCase();
        version = service.latestVersion;
        build = service.latestBuild; });

    if (! linked)
        return cancellation();

    address = address.trim();

    // An address of any other kind (a web page, an archive) is not an installer; its checksum
    // cannot belong to the default installer either.
    if (address.isEmpty() || installerExtension (address).isEmpty())
    {
        address = settings.defaultInstallerAddress.trim();
        expected = {};
    }

    auto extension = installerExtension (address);

    if (extension.isEmpty())
        extension = ".pkg";

    const auto target = UpdateService::getUpdatesFolder().getChildFile (installerFileName (version, build, extension));
    // Kept in the same folder as the target, so the final move is a rename there; a leftover from
    // an earlier attempt is removed first.
    const auto partial = target.getSiblingFile (target.getFileName() + ".part");
    partial.deleteFile();

    CancellableRequest::Options options;
    options.connectionTimeoutMs = 12000;
    options.maxRedirects = 5;
    options.allowLoopbackHttp = settings.allowLoopbackHttp;

    int statusCode = 0;
    auto* stream = connection.open (address, options, statusCode);

    // Tested before the null stream, because a cancelled open() also returns nullptr and would be
    // reported as a failed connection.
    if (threadShouldExit())
        return cancellation();

    if (stream == nullptr || statusCode >= 400)
        return failure (connectFailedMessage);

    // A SHA-512 is 512 bits, four per hex digit, hence 128 characters. Without a complete checksum
    // the download ends here, before any of the body is written.
    if (expected.length() != 128)
        return failure (checksumFailedMessage);

    return downloadInstaller (*stream, target, partial, expected);
}

InstallerDownloadResult InstallerDownloadWorker::downloadInstaller (juce::InputStream& stream,
    const juce::File& targetFile,
    const juce::File& partialFile,
    const juce::String& expectedSha512)
{
    const auto limit = settings.maxDownloadBytes;
    const auto reportedLength = stream.getTotalLength();
    // Zero or -1 means the server named no length; the service then gets a total of 0 and no
    // progress fraction.
    const bool lengthKnown = reportedLength >= 1;

    link.with ([&] (UpdateService& service)
        { service.totalBytes.store (lengthKnown ? reportedLength : 0); });

    if (lengthKnown && reportedLength > limit)
        return failure (tooLargeMessage);

    auto out = partialFile.createOutputStream();

    if (out == nullptr)
        return failure (openFailedMessage);

    // The stream is closed before the delete because Windows does not remove a file that is open
    // for writing.
    const auto abandon = [&] (InstallerDownloadResult result)
    {
        out.reset();
        partialFile.deleteFile();
        return result;
    };

    juce::HeapBlock<char> buffer ((size_t) readSize);
    juce::int64 received = 0;

    while (! stream.isExhausted())
    {
        if (threadShouldExit())
            return abandon (cancellation());

        const auto n = stream.read (buffer.get(), readSize);

        // This may be the regular end or a broken connection; the checks after the loop decide
        // which.
        if (n < 1)
            break;

        // The reported length is only the server's word, so the limit is applied again to what
        // really arrives, before it is written.
        if (received + n > limit)
            return abandon (failure (tooLargeMessage));

        if (! out->write (buffer.get(), (size_t) n))
            return abandon (failure (writeFailedMessage));

        received += n;
        link.with ([&] (UpdateService& service)
            {
            // Progress stops at 0.99 until the file is verified and moved: 50 of 200 bytes give
            // 0.25, all 200 give 0.99.
            service.bytesDownloaded.store (received);

            if (lengthKnown)
                service.downloadProgress.store (juce::jlimit (0.0f, 0.99f, (float) ((double) received / (double) reportedLength))); });
    }

    // A cancelled connection ends the reads early; that is a cancellation, not a short body.
    if (threadShouldExit())
        return abandon (cancellation());

    // The final write only shows in the stream's status; the size on disk must match what came.
    out->flush();
    const bool written = out->getStatus().wasOk();
    out.reset();

    if (! written || partialFile.getSize() != received)
        return abandon (failure (writeFailedMessage));

    // Only an HttpTransfer can report a broken transfer; for another kind of stream the size
    // checks have to do.
    auto* web = dynamic_cast<HttpTransfer*> (&stream);
    const bool transferFailed = web != nullptr && web->isError();

    if (transferFailed || received < minimumInstallerBytes || (lengthKnown && received < reportedLength))
        return abandon (failure (interruptedMessage));

    // Verify the bytes that will be started, as they lie on disk.
    const auto actual = sha512HexOfFile (partialFile, [this]
        { return threadShouldExit(); });

    // An exit request may have stopped the hashing early, which must not be reported as a wrong
    // checksum.
    if (threadShouldExit())
        return abandon (cancellation());

    // The comparison is exact; the expected text was trimmed and lower-cased when it was copied.
    if (actual.isEmpty() || actual != expectedSha512)
        return abandon (failure (checksumFailedMessage));

    // An earlier installer of the same name is given up only now that its replacement has been
    // verified.
    targetFile.deleteFile();

    if (! partialFile.moveFileTo (targetFile))
        return abandon (failure (finalizeFailedMessage));

    link.with ([] (UpdateService& service)
        { service.downloadProgress.store (1.0f); });

    InstallerDownloadResult result;
    result.success = true;
    result.installerFile = targetFile.getFullPathName();
    result.verifiedSha512 = actual;
    return result;
}

void InstallerDownloadWorker::postDownloadResult (const InstallerDownloadResult& result)
{
    link.with ([] (UpdateService& service)
        {
        // Cleared before the counter changes and before the callback runs, so both find the
        // download already over.
        service.downloadInProgress.store (false);
        service.bumpChangeCounter(); });

    // After an unlink the callback has heard of the cancellation already: nothing is waiting.
    pendingCallback.deliver (result);
}

} // namespace xelto
