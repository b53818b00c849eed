-- MySQL dump 10.13  Distrib 8.0.13, for Win64 (x86_64)
--
-- Host: 127.0.0.1    Database: AdventureWorksLT
-- ------------------------------------------------------
-- Server version	5.7.24

/*!40101 SET @OLD_CHARACTER_SET_CLIENT=@@CHARACTER_SET_CLIENT */;
/*!40101 SET @OLD_CHARACTER_SET_RESULTS=@@CHARACTER_SET_RESULTS */;
/*!40101 SET @OLD_COLLATION_CONNECTION=@@COLLATION_CONNECTION */;
 SET NAMES utf8 ;
/*!40014 SET @OLD_UNIQUE_CHECKS=@@UNIQUE_CHECKS, UNIQUE_CHECKS=0 */;
/*!40014 SET @OLD_FOREIGN_KEY_CHECKS=@@FOREIGN_KEY_CHECKS, FOREIGN_KEY_CHECKS=0 */;
/*!40101 SET @OLD_SQL_MODE=@@SQL_MODE, SQL_MODE='NO_AUTO_VALUE_ON_ZERO' */;
/*!40111 SET @OLD_SQL_NOTES=@@SQL_NOTES, SQL_NOTES=0 */;

--
-- Table structure for table `Address`
--

DROP TABLE IF EXISTS `Address`;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
 SET character_set_client = utf8mb4 ;
CREATE TABLE `Address` (
  `AddressID` int(11) NOT NULL AUTO_INCREMENT COMMENT 'Primary key for Address records.',
  `AddressLine1` varchar(60) CHARACTER SET utf8mb4 NOT NULL COMMENT 'First street address line.',
  `AddressLine2` varchar(60) CHARACTER SET utf8mb4 DEFAULT NULL COMMENT 'Second street address line.',
  `City` varchar(30) CHARACTER SET utf8mb4 NOT NULL COMMENT 'Name of the city.',
  `StateProvince` varchar(100) CHARACTER SET utf8mb4 NOT NULL COMMENT 'Name of state or province.',
  `CountryRegion` varchar(100) CHARACTER SET utf8mb4 NOT NULL,
  `PostalCode` varchar(15) CHARACTER SET utf8mb4 NOT NULL COMMENT 'Postal code for the street address.',
  `rowguid` char(36) CHARACTER SET ascii NOT NULL COMMENT 'ROWGUIDCOL number uniquely identifying the record. Used to support a merge replication sample.',
  `ModifiedDate` timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP COMMENT 'Date and time the record was last updated.',
  PRIMARY KEY (`AddressID`),
  UNIQUE KEY `AK_Address_rowguid` (`rowguid`),
  KEY `IX_Address_AddressLine1_AddressLine2_City_StateProvince_Postal3` (`AddressLine1`,`AddressLine2`,`City`,`StateProvince`,`PostalCode`,`CountryRegion`),
  KEY `IX_Address_StateProvince` (`StateProvince`)
);
/*!40101 SET character_set_client = @saved_cs_client */;

--
-- Dumping data for table `Address`
--

INSERT INTO `Address` VALUES (9,'8713 Yosemite Ct.',NULL,'Bothell','Washington','United States','98011','268af621-76d7-4c78-9441-144fd139821a','2006-07-01 00:00:00'),(524,'9693 Louis H Lafontaine',NULL,'Ville De\'anjou','Quebec','Canada','J1G 2R3','acc21bd9-fb1b-4764-941b-2fb98aa4eb27','2006-08-01 00:00:00'),(531,'5th Floor, 79 Place D\'armes',NULL,'Kingston','Ontario','Canada','7L','f6fb5f79-c5fa-4a7c-8d75-6e9243360308','2006-11-01 00:00:00'),(532,'#500-75 O\'Connor Street',NULL,'Ottawa','Ontario','Canada','K4B 1S2','1b58b9bc-a691-4927-bf17-569e4be822f3','2005-12-01 00:00:00'),(536,'No. 2000-25080 Beaver Hall Hill',NULL,'Quebec','Quebec','Canada','G1R','0c38c439-4562-4e37-8f23-aff2c9005c38','2006-09-01 00:00:00');

--
-- Table structure for table `BuildVersion`
--

DROP TABLE IF EXISTS `BuildVersion`;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
 SET character_set_client = utf8mb4 ;
CREATE TABLE `BuildVersion` (
  `SystemInformationID` tinyint(3) unsigned NOT NULL COMMENT 'Primary key for BuildVersion records.',
  `Database Version` varchar(25) CHARACTER SET utf8mb4 NOT NULL COMMENT 'Version number of the database in 9.yy.mm.dd.00 format.',
  `VersionDate` datetime(6) NOT NULL COMMENT 'Date and time the record was last updated.',
  `ModifiedDate` timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP COMMENT 'Date and time the record was last updated.'
);
/*!40101 SET character_set_client = @saved_cs_client */;

--
-- Dumping data for table `BuildVersion`
--

INSERT INTO `BuildVersion` VALUES (1,'10.50.91013.00','2009-10-13 00:00:00.000000','2009-10-13 00:00:00');

--
-- Table structure for table `Customer`
--

DROP TABLE IF EXISTS `Customer`;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
 SET character_set_client = utf8mb4 ;
CREATE TABLE `Customer` (
  `CustomerID` int(11) NOT NULL AUTO_INCREMENT COMMENT 'Primary key for Customer records.',
  `NameStyle` tinyint(1) NOT NULL DEFAULT '0' COMMENT '0 = The data in FirstName and LastName are stored in western style (first name, last name) order.  1 = Eastern style (last name, first name) order.',
  `Title` varchar(8) CHARACTER SET utf8mb4 DEFAULT NULL COMMENT 'A courtesy title. For example, Mr. or Ms.',
  `FirstName` varchar(100) CHARACTER SET utf8mb4 NOT NULL COMMENT 'First name of the person.',
  `MiddleName` varchar(100) CHARACTER SET utf8mb4 DEFAULT NULL COMMENT 'Middle name or middle initial of the person.',
  `LastName` varchar(100) CHARACTER SET utf8mb4 NOT NULL COMMENT 'Last name of the person.',
  `Suffix` varchar(10) CHARACTER SET utf8mb4 DEFAULT NULL COMMENT 'Surname suffix. For example, Sr. or Jr.',
  `CompanyName` varchar(128) CHARACTER SET utf8mb4 DEFAULT NULL COMMENT 'The customer''s organization.',
  `SalesPerson` varchar(256) CHARACTER SET utf8mb4 DEFAULT NULL COMMENT 'The customer''s sales person, an employee of AdventureWorks Cycles.',
  `EmailAddress` varchar(50) CHARACTER SET utf8mb4 DEFAULT NULL COMMENT 'E-mail address for the person.',
  `Phone` varchar(50) CHARACTER SET utf8mb4 DEFAULT NULL COMMENT 'Phone number associated with the person.',
  `PasswordHash` varchar(128) NOT NULL COMMENT 'Password for the e-mail account.',
  `PasswordSalt` varchar(10) NOT NULL COMMENT 'Random value concatenated with the password string before the password is hashed.',
  `rowguid` char(36) CHARACTER SET ascii NOT NULL COMMENT 'ROWGUIDCOL number uniquely identifying the record. Used to support a merge replication sample.',
  `ModifiedDate` timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP COMMENT 'Date and time the record was last updated.',
  PRIMARY KEY (`CustomerID`),
  UNIQUE KEY `AK_Customer_rowguid` (`rowguid`),
  KEY `IX_Customer_EmailAddress` (`EmailAddress`)
);
/*!40101 SET character_set_client = @saved_cs_client */;

--
-- Dumping data for table `Customer`
--

INSERT INTO `Customer` VALUES (30007,0,'Ms.','Raquel',NULL,'Mello',NULL,'Remote Bicycle Specialists','adventure-worksjos?','raquel0@adventure-works.com','723-555-0124','GMyxAFJL1Mwg+3iSBTMKDohFkSy5NKqGrVo0rL23S4I=','Ap+5ADc=','326589df-6f6c-4f62-8332-554288779009','2006-09-01 00:00:00'),(30016,0,'Mr.','Thomas','R.','Michaels',NULL,'Seats and Saddles Company','adventure-worksgarrett1','thomas2@adventure-works.com','162-555-0174','sGgVDtQybwwnAik3qbQBE+iRRjlk0ahJmqvKjTGFq5I=','aOFmjMY=','009f9cfc-23a3-4b66-92be-bacce90985dc','2006-11-01 00:00:00'),(30018,0,'Ms.','Virginia','L.','Miller',NULL,'All Cycle Shop','adventure-workspamela0','virginia0@adventure-works.com','918-555-0127','2LMYXdm0nvmWcT+Md+NaYmfIPgdmP0R2PiRoynq7WCk=','GNkVrfA=','84fc26a4-3a90-4cb9-a04d-be85e95c1acf','2006-07-01 00:00:00');

--
-- Table structure for table `CustomerAddress`
--

DROP TABLE IF EXISTS `CustomerAddress`;
/*!40101 SET @saved_cs_client     = @@character_set_client */;
 SET character_set_client = utf8mb4 ;
CREATE TABLE `CustomerAddress` (
  `CustomerID` int(11) NOT NULL COMMENT 'Primary key. Foreign key to Customer.CustomerID.',
  `AddressID` int(11) NOT NULL COMMENT 'Primary key. Foreign key to Address.AddressID.',
  `AddressType` varchar(100) CHARACTER SET utf8mb4 NOT NULL COMMENT 'The kind of Address. One of: Archive, Billing, Home, Main Office, Primary, Shipping',
  `rowguid` char(36) CHARACTER SET ascii NOT NULL COMMENT 'ROWGUIDCOL number uniquely identifying the record. Used to support a merge replication sample.',
  `ModifiedDate` timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP COMMENT 'Date and time the record was last updated.',
  PRIMARY KEY (`CustomerID`,`AddressID`),
  UNIQUE KEY `AK_CustomerAddress_rowguid` (`rowguid`),
  KEY `FK_CustomerAddress_Address_AddressID` (`AddressID`),
  CONSTRAINT `FK_CustomerAddress_Address_AddressID` FOREIGN KEY (`AddressID`) REFERENCES `Address` (`AddressID`) ON DELETE NO ACTION ON UPDATE NO ACTION,
  CONSTRAINT `FK_CustomerAddress_Customer_CustomerID` FOREIGN KEY (`CustomerID`) REFERENCES `Customer` (`CustomerID`) ON DELETE NO ACTION ON UPDATE NO ACTION
);
/*!40101 SET character_set_client = @saved_cs_client */;

--
-- Dumping data for table `CustomerAddress`
--

INSERT INTO `CustomerAddress` VALUES (30007,536,'Main Office','766eacd4-c44b-4754-8754-984f6f416164','2006-09-01 00:00:00'),(30016,531,'Main Office','7d90c75b-9b26-4d75-9d57-364326b6e75e','2006-11-01 00:00:00'),(30018,9,'Shipping','432bbee2-8a6b-45e3-8915-9350f0434e3f','2006-07-01 00:00:00');
