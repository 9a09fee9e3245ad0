$ErrorActionPreference = 'Stop'

# The release ZIP holds the whole media: unpack it into the package's tools folder, then run
# setup.exe from there, so it finds setup.inf, the system files and zip.exe beside itself.
$toolsDir = Split-Path -Parent $MyInvocation.MyCommand.Definition

$zipArgs = @{
  packageName    = $env:ChocolateyPackageName
  url64bit       = 'https://example.invalid/vellmar/2.0/vellmar-2.0.0.0.zip'
  checksum64     = '0000000000000000000000000000000000000000000000000000000000000000'
  checksumType64 = 'sha256'
  unzipLocation  = $toolsDir
}
Install-ChocolateyZipPackage @zipArgs
# Chocolatey puts a command on the PATH for every .exe in the package; the media's are not
# commands (a "zip" there would hide Info-ZIP's).
Get-ChildItem $toolsDir -Filter *.exe | ForEach-Object {
  New-Item "$($_.FullName).ignore" -ItemType File -Force | Out-Null
}

$packageArgs = @{
  packageName    = $env:ChocolateyPackageName
  fileType       = 'exe'
  file           = Join-Path $toolsDir 'setup.exe'
  silentArgs     = "/VERYSILENT /SUPPRESSMSGBOXES /NORESTART /LOG=`"$($env:TEMP)\$($env:ChocolateyPackageName).$($env:ChocolateyPackageVersion).log`""
  validExitCodes = @(0, 3010)
}
Install-ChocolateyInstallPackage @packageArgs
